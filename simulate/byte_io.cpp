// GET and PUT: the program's only channel to the outside, one byte at a time
// through read_file and write_file.
#include "simulate/machine.h"
#include "simulate/write_file.h"

const char usb_exception_message[] = "Message: USB exception detected\n";

// The next byte of read_file (0 to 255); at its end -1, and a step-mode stop.
void get() {
    int byte = std::fgetc(fpr);
    reg[rd(inst)] = static_cast<uint32_t>(byte);
    if (byte == EOF) raise_message(usb_exception_message);
}

// Appends the low byte of rs; rd receives the byte written, or -1 on failure.
void put() {
    uint8_t byte = reg[rs(inst)] & 0xFF;
    reg[rd(inst)] = put_byte(byte) ? byte : 0xFFFFFFFF;
}
