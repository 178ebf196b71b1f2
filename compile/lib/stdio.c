/* printf and puts. Numbers become digits without division: a decimal digit
   by subtracting powers of ten, a float word's exact value by doubling and
   multiplying by ten in small limbs. */
#include <stdarg.h>
#include <stdio.h>

int getchar(void) { return getchar(); }

int putchar(int c) { return putchar(c); }

int puts(const char* s) {
    while (*s) putchar(*s++);
    putchar('\n');
    return 0;
}

static const unsigned __powers_of_ten[] = {1000000000u, 100000000u, 10000000u, 1000000u, 100000u,
                                           10000u,      1000u,      100u,      10u,      1u};

/* The decimal digits of v into `out`; their count. */
static int __decimal(unsigned v, char* out) {
    int n = 0;
    for (int i = 0; i < 10; i++) {
        unsigned p = __powers_of_ten[i];
        int digit = 0;
        while (v >= p) {
            v -= p;
            digit++;
        }
        if (digit || n || i == 9) out[n++] = '0' + digit;
    }
    return n;
}

static int __digits_in_base(unsigned v, int shift, const char* symbols, char* out) {
    char reversed[32];
    int n = 0;
    unsigned mask = (1u << shift) - 1;
    do {
        reversed[n++] = symbols[v & mask];
        v >>= shift;
    } while (v);
    for (int i = 0; i < n; i++) out[i] = reversed[n - 1 - i];
    return n;
}

/* The float word's exact value with `precision` digits after the point,
   rounded to the nearest, a tie to an even last digit. */
static int __fixed(unsigned word, int precision, char* out) {
    int exponent = (int)((word >> 23) & 255);
    unsigned significand = exponent ? (word & 0x7FFFFF) | 0x800000 : 0;
    int power = exponent - 151; /* value = significand * 2^power */
    /* The integer part in limbs of four decimal digits, least significant
       first: the significand's part (below 2^24) split by long division,
       then doubled for a positive power. */
    unsigned whole[12];
    int limbs = 0;
    unsigned rest = power >= 0 ? significand : power > -24 ? significand >> -power : 0;
    do {
        unsigned quotient = 0;
        for (unsigned step = 10000u << 10, bit = 1u << 10; bit; step >>= 1, bit >>= 1)
            if (rest >= step) {
                rest -= step;
                quotient += bit;
            }
        whole[limbs++] = rest;
        rest = quotient;
    } while (rest);
    for (int d = 0; d < power; d++) {
        unsigned carry = 0;
        for (int i = 0; i < limbs; i++) {
            unsigned t = whole[i] * 2 + carry;
            carry = t >= 10000;
            whole[i] = carry ? t - 10000 : t;
        }
        if (carry) whole[limbs++] = 1;
    }
    /* The fraction in limbs of 16 bits, the most significant first. */
    unsigned fraction[10];
    for (int i = 0; i < 10; i++) fraction[i] = 0;
    for (int bit = 0; bit < 24; bit++) {
        int place = -(bit + power); /* 1: the first bit after the point */
        if (place >= 1 && place <= 160 && (significand >> bit) & 1)
            fraction[(place - 1) >> 4] |= 0x8000u >> ((place - 1) & 15);
    }
    int n = 0;
    char digits[4];
    for (int i = limbs - 1; i >= 0; i--) {
        unsigned limb = whole[i];
        for (int k = 0; k < 4; k++) {
            unsigned p = __powers_of_ten[6 + k];
            int digit = 0;
            while (limb >= p) {
                limb -= p;
                digit++;
            }
            digits[k] = '0' + digit;
        }
        for (int k = 0; k < 4; k++)
            if (n || digits[k] != '0' || (i == 0 && k == 3)) out[n++] = digits[k];
    }
    if (precision > 0) out[n++] = '.';
    for (int d = 0; d < precision; d++) {
        unsigned carry = 0;
        for (int i = 9; i >= 0; i--) {
            unsigned t = fraction[i] * 10 + carry;
            fraction[i] = t & 0xFFFF;
            carry = t >> 16;
        }
        out[n++] = '0' + carry;
    }
    /* What is left decides the rounding: above a half, or a half and an odd digit. */
    unsigned beyond = fraction[0] & 0x7FFF;
    for (int i = 1; i < 10; i++) beyond |= fraction[i];
    int last = n - 1;
    if (out[last] == '.') last--;
    if (fraction[0] & 0x8000 && (beyond || (out[last] - '0') & 1)) {
        int i = n - 1;
        for (;; i--) {
            if (i < 0) {
                for (int k = n; k > 0; k--) out[k] = out[k - 1];
                out[0] = '1';
                n++;
                break;
            }
            if (out[i] == '.') continue;
            if (out[i] != '9') {
                out[i]++;
                break;
            }
            out[i] = '0';
        }
    }
    return n;
}

int printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int count = 0;
    for (const char* p = format; *p; p++) {
        if (*p != '%') {
            putchar(*p);
            count++;
            continue;
        }
        p++;
        int left = 0, zeros = 0, plus = 0, blank = 0, alternative = 0;
        for (;; p++) {
            if (*p == '-')
                left = 1;
            else if (*p == '0')
                zeros = 1;
            else if (*p == '+')
                plus = 1;
            else if (*p == ' ')
                blank = 1;
            else if (*p == '#')
                alternative = 1;
            else
                break;
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(ap, int);
            if (width < 0) {
                left = 1;
                width = -width;
            }
            p++;
        } else {
            while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        }
        int precision = -1;
        if (*p == '.') {
            p++;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(ap, int);
                p++;
            } else {
                while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
            }
        }
        while (*p == 'l' || *p == 'h' || *p == 'z') p++;
        char buffer[200];
        const char* text = buffer;
        int length = 0;
        char sign = 0;
        const char* prefix = "";
        int numeric = 1;
        switch (*p) {
            case 'd':
            case 'i': {
                int v = va_arg(ap, int);
                unsigned magnitude = v < 0 ? 0u - (unsigned)v : (unsigned)v;
                if (v < 0)
                    sign = '-';
                else if (plus)
                    sign = '+';
                else if (blank)
                    sign = ' ';
                length = __decimal(magnitude, buffer);
                break;
            }
            case 'u': length = __decimal(va_arg(ap, unsigned), buffer); break;
            case 'x':
            case 'X': {
                unsigned v = va_arg(ap, unsigned);
                length = __digits_in_base(v, 4, *p == 'x' ? "0123456789abcdef" : "0123456789ABCDEF", buffer);
                if (alternative && v) prefix = *p == 'x' ? "0x" : "0X";
                break;
            }
            case 'o': {
                unsigned v = va_arg(ap, unsigned);
                length = __digits_in_base(v, 3, "01234567", buffer);
                if (alternative && v && precision <= length) prefix = "0";
                break;
            }
            case 'p':
                buffer[0] = '0';
                buffer[1] = 'x';
                length = 2 + __digits_in_base(va_arg(ap, unsigned), 4, "0123456789abcdef", buffer + 2);
                break;
            case 'f': {
                unsigned word = va_arg(ap, unsigned);
                if (word >> 31)
                    sign = '-';
                else if (plus)
                    sign = '+';
                else if (blank)
                    sign = ' ';
                length = __fixed(word, precision < 0 ? 6 : precision > 150 ? 150 : precision, buffer);
                precision = -1;
                break;
            }
            case 'c':
                buffer[0] = (char)va_arg(ap, int);
                length = 1;
                numeric = 0;
                break;
            case 's':
                text = va_arg(ap, const char*);
                if (!text) text = "(null)";
                while (text[length] && (precision < 0 || length < precision)) length++;
                numeric = 0;
                break;
            case '%':
                buffer[0] = '%';
                length = 1;
                numeric = 0;
                width = 0;
                break;
            default:
                /* An unknown conversion is written as it stands. */
                buffer[0] = '%';
                buffer[1] = *p;
                length = *p ? 2 : 1;
                numeric = 0;
                width = 0;
                if (!*p) p--;
                break;
        }
        /* An integer's precision is its least number of digits. */
        int leading = numeric && precision > length ? precision - length : 0;
        int prefix_length = 0;
        while (prefix[prefix_length]) prefix_length++;
        int total = length + leading + (sign != 0) + prefix_length;
        int padding = width > total ? width - total : 0;
        if (numeric && zeros && !left && precision < 0) {
            leading += padding;
            padding = 0;
        }
        if (!left)
            for (; padding > 0; padding--) putchar(' ');
        if (sign) putchar(sign);
        for (int i = 0; i < prefix_length; i++) putchar(prefix[i]);
        for (int i = 0; i < leading; i++) putchar('0');
        for (int i = 0; i < length; i++) putchar(text[i]);
        for (; padding > 0; padding--) putchar(' ');
        count += total + (width > total ? width - total : 0);
    }
    va_end(ap);
    return count;
}
