// Pictures as netpbm and ImageMagick write them: every form imgdelta reads,
// its metrics against ImageMagick's `compare`, and its difference pictures
// checked by `pamvalidate`, `pngcheck` and `identify` and read back by netpbm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace {

constexpr int width = 7, height = 5;

// A plain picture whose values run through the whole range of `max_value`.
std::string plain_picture(int max_value, int seed) {
    std::string text = "P3\n" + std::to_string(width) + ' ' + std::to_string(height) + '\n' +
                       std::to_string(max_value) + '\n';
    unsigned state = 12345u + static_cast<unsigned>(seed);
    for (int i = 0; i < 3 * width * height; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned value = (state >> 8) % (static_cast<unsigned>(max_value) + 1);
        text += std::to_string(value) + (i % 3 == 2 ? "\n" : " ");
    }
    return text;
}

// The same picture with a few values moved: by 1, by a little and by much.
std::string nudged(const std::string& picture, int max_value) {
    std::vector<std::string> words;
    std::string word;
    for (char c : picture + '\n') {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    const int step = max_value / 255;
    for (std::size_t i = 4; i < words.size(); i += 5) {
        const int value = std::stoi(words[i]);
        const int moved = i % 3 == 0 ? value + step : i % 3 == 1 ? value + 3 * step : max_value - value;
        words[i] = std::to_string(std::min(moved, max_value));
    }
    std::string text = "P3\n";
    for (std::size_t i = 1; i < words.size(); ++i) text += words[i] + (i % 3 == 0 ? "\n" : " ");
    return text;
}

const std::string same = "different pixels: 0/35\nmaximum absolute error: 0\n";

class RealPictures : public testing::Test {
protected:
    void SetUp() override {
        const program_result found = shell(
            "for tool in pnmtopng pngtopam ppmtoppm pamdepth ppmtopgm pgmtoppm pamthreshold pnmtoplainpnm"
            "  pamvalidate pamfile pamtopam"
            "  pngcheck convert compare identify; do"
            "  command -v $tool >/dev/null || printf ' %s' $tool; done");
        if (!found.out.empty())
            FAIL() << "not found:" << found.out << "; these tests need netpbm, pngcheck and imagemagick";
        dir.write("ref8.ppm", plain_picture(255, 1));
        dir.write("ref16.ppm", plain_picture(65535, 2));
        dir.write("other8.ppm", nudged(plain_picture(255, 1), 255));
        dir.write("other16.ppm", nudged(plain_picture(65535, 2), 65535));
    }

    // Runs a shell command in the test's directory; $0 is imgdelta.
    program_result shell(const std::string& command) {
        return run_program("/bin/sh", {"-c", command, program_path("imgdelta")}, "", dir.path());
    }

    void make(const std::string& command) {
        const program_result made = shell(command);
        ASSERT_EQ(made.status, 0) << command << ": " << made.err;
    }

    temp_dir dir;
};

// The number in ImageMagick's `compare -metric` output that imgdelta's
// normalised figure must equal: the one in brackets where there is one.
double imagemagick_figure(const std::string& output) {
    const std::size_t open = output.find('(');
    return std::strtod(output.c_str() + (open == std::string::npos ? 0 : open + 1), nullptr);
}

// imgdelta's figure for a --metric line "name: value (normalised)", the
// normalised one where there is one.
double imgdelta_figure(const std::string& line) {
    const std::size_t open = line.find('(');
    return std::strtod(line.c_str() + (open == std::string::npos ? line.find(':') + 1 : open + 1), nullptr);
}

}  // namespace

// Each form of the same picture reads as the same pixels: compared with the
// plain original, nothing differs.
TEST_F(RealPictures, EveryFormReadsTheSamePixels) {
    // Comments touching the header words, and CR line ends, as netpbm reads them.
    std::string commented = plain_picture(255, 1);
    commented.replace(0, 11, "P3#made by hand\r7#width\r5 255#max\r");
    dir.write("commented.ppm", commented);
    make("pnmtoplainpnm ref8.ppm > netpbm.ppm && pnmtoplainpnm commented.ppm | cmp -s - netpbm.ppm");

    const struct {
        const char* make;     // writes v from the plain pictures
        const char* against;  // the original
    } cases[] = {
        {"cp commented.ppm v", "ref8.ppm"},
        {"ppmtoppm < ref8.ppm > v", "ref8.ppm"},
        {"ppmtoppm < ref16.ppm > v", "ref16.ppm"},
        {"pamdepth 65535 ref8.ppm > v", "ref8.ppm"},  // 16-bit samples against 8-bit ones
        {"pamdepth 65535 ref8.ppm | pnmtoplainpnm > v", "ref8.ppm"},
        {"pamdepth 15 ref8.ppm | pamdepth 255 > w.ppm && pamdepth 15 ref8.ppm > v", "w.ppm"},
        {"pnmtopng -force ref8.ppm > v", "ref8.ppm"},
        {"pnmtopng -force -interlace ref8.ppm > v", "ref8.ppm"},
        {"pnmtopng ref16.ppm > v", "ref16.ppm"},
        {"pnmtopng -interlace ref16.ppm > v", "ref16.ppm"},
        {"convert ref8.ppm PNG8:v", "ref8.ppm"},
        {"convert ref8.ppm PNG32:v", "ref8.ppm"},
        {"convert ref16.ppm PNG64:v", "ref16.ppm"},
        {"ppmtopgm ref8.ppm | pgmtoppm white > w.ppm && ppmtopgm ref8.ppm | pnmtopng > v", "w.ppm"},
        {"ppmtopgm ref16.ppm | pgmtoppm white > w.ppm && ppmtopgm ref16.ppm | pnmtopng > v", "w.ppm"},
        {"ppmtopgm ref8.ppm | pgmtoppm white > w.ppm && "
         "ppmtopgm ref8.ppm | pnmtopng | convert - -alpha opaque -define png:color-type=4 PNG:v",
         "w.ppm"},
        // 1-bit grey against a PPM of maximum value 1: both meet at 16 bits.
        {"ppmtopgm ref8.ppm | pamthreshold -simple | pamtopnm > w.pbm && pnmtopng w.pbm > v && "
         "ppmtoppm < w.pbm > w.ppm",
         "w.ppm"},
        // The rest of the netpbm family: bitmaps, grey maps and PAM.
        {"ppmtopgm ref8.ppm | pamthreshold -simple | pamtopnm > v && ppmtoppm < v > w.ppm", "w.ppm"},
        {"ppmtopgm ref8.ppm | pamthreshold -simple | pamtopnm | pnmtoplainpnm > v && ppmtoppm < v > w.ppm",
         "w.ppm"},
        {"ppmtopgm ref8.ppm | pgmtoppm white > w.ppm && ppmtopgm ref8.ppm > v", "w.ppm"},
        {"ppmtopgm ref8.ppm | pgmtoppm white > w.ppm && ppmtopgm ref8.ppm | pnmtoplainpnm > v", "w.ppm"},
        {"ppmtopgm ref16.ppm | pgmtoppm white > w.ppm && ppmtopgm ref16.ppm > v", "w.ppm"},
        {"pamtopam < ref8.ppm > v", "ref8.ppm"},
        {"pamtopam < ref16.ppm > v", "ref16.ppm"},
        {"ppmtopgm ref8.ppm | pgmtoppm white > w.ppm && ppmtopgm ref8.ppm | pamtopam > v", "w.ppm"},
        {"pamdepth 1000 ref8.ppm > w.ppm && pamdepth 1000 ref8.ppm | pamtopam > v", "w.ppm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.make);
        shell("rm -f v w.ppm");
        make(c.make);
        const program_result run = shell(std::string("\"$0\" v ") + c.against + " > /dev/null");
        EXPECT_EQ(run.err, same);
        EXPECT_EQ(run.status, 0);
    }
}

// Transparency is composited over black: each channel times alpha / max,
// rounded, as ImageMagick flattens it.
TEST_F(RealPictures, TransparencyOverBlack) {
    dir.write(
        "alpha.pgm", "P2 7 5 255\n" + [] {
            std::string values;
            for (int i = 0; i < width * height; ++i)
                values += std::to_string(i * 255 / (width * height - 1)) + ' ';
            return values;
        }());
    make("pnmtopng -alpha=alpha.pgm ref8.ppm > rgba.png && pngcheck -q rgba.png");
    make(
        "pamdepth 65535 ref8.ppm > deep.ppm && pamdepth 65535 alpha.pgm > deep_alpha.pgm && "
        "pnmtopng -alpha=deep_alpha.pgm deep.ppm > rgba16.png");
    for (const char* png : {"rgba.png", "rgba16.png"}) {
        SCOPED_TRACE(png);
        make(std::string("convert ") + png + " -background black -alpha remove -compress none flat.ppm");
        const program_result run = shell(std::string("\"$0\" ") + png + " flat.ppm > /dev/null");
        EXPECT_EQ(run.err, same);
        // PAM with alpha, RGB_ALPHA and GRAYSCALE_ALPHA, as PNG's.
        make(std::string("pngtopam -alphapam ") + png +
             " > rgba.pam && pamfile rgba.pam | grep -q RGB_ALPHA");
        EXPECT_EQ(shell("\"$0\" rgba.pam flat.ppm > /dev/null").err, same);
        make(
            std::string("pngtopam ") + png + " | ppmtopgm > grey.pgm && pngtopam -alpha " + png +
            " > alpha_plane.pgm && pnmtopng -alpha=alpha_plane.pgm grey.pgm > grey_alpha.png && "
            "pngtopam -alphapam grey_alpha.png > grey_alpha.pam && pamfile grey_alpha.pam | grep -q GRAYSCALE_ALPHA");
        EXPECT_EQ(shell("\"$0\" grey_alpha.pam grey_alpha.png > /dev/null").err, same);
    }
    // By hand for one pixel: 200 at alpha 128 is 200 * 128 / 255 = 100.39.
    make("convert -size 1x1 'xc:rgba(200,200,200,0.50196)' PNG32:half.png");
    dir.write("expected.ppm", "P3 1 1 255 100 100 100\n");
    const program_result run = shell("\"$0\" half.png expected.ppm");
    EXPECT_EQ(run.err, "different pixels: 0/1\nmaximum absolute error: 0\n");
}

// Every metric equals ImageMagick's figure on the same pair: the normalised
// one for pae, mae, mse and rmse, the count for ae, decibels for psnr.
TEST_F(RealPictures, MetricsEqualImageMagicks) {
    make("pnmtopng other8.ppm > other8.png && ppmtoppm < other16.ppm > other16_raw.ppm");
    const struct {
        const char* first;
        const char* second;
        const char* our_fuzz;  // --fuzz
        const char* its_fuzz;  // -fuzz, in its 16-bit units
    } pairs[] = {
        {"ref8.ppm", "other8.ppm", "", ""},
        {"ref8.ppm", "other8.png", "", ""},
        {"ref16.ppm", "other16_raw.ppm", "", ""},
        {"ref8.ppm", "other16.ppm", "", ""},  // different maximum values
        // A difference of exactly -fuzz counts as differing there.
        {"ref8.ppm", "other8.ppm", "3", "771.5"},
        {"ref8.ppm", "other8.ppm", "2%", "2%"},
        {"ref16.ppm", "other16.ppm", "600", "600"},
    };
    const char* const metrics[] = {"ae", "pae", "mae", "mse", "rmse", "psnr"};
    for (const auto& pair : pairs) {
        const std::string files = std::string(pair.first) + ' ' + pair.second;
        std::string options;
        for (const char* m : metrics) options += std::string(" --metric ") + m;
        const bool fuzzed = *pair.our_fuzz != '\0';
        if (fuzzed) options += std::string(" --fuzz ") + pair.our_fuzz;
        const program_result ours = shell("\"$0\"" + options + ' ' + files + " 2>&1 >/dev/null | tail -n 6");
        ASSERT_EQ(ours.status, 0);
        std::size_t line_start = 0;
        for (const char* m : metrics) {
            SCOPED_TRACE(files + ' ' + m + (fuzzed ? std::string(" fuzz ") + pair.our_fuzz : ""));
            const std::size_t line_end = ours.out.find('\n', line_start);
            const std::string line = ours.out.substr(line_start, line_end - line_start);
            line_start = line_end + 1;
            ASSERT_EQ(line.substr(0, line.find(':')), m);
            // ImageMagick lets the fuzz count in ae alone.
            if (fuzzed && std::string(m) != "ae") continue;
            const program_result theirs =
                shell(std::string("compare -metric ") + m +
                      (fuzzed ? std::string(" -fuzz ") + pair.its_fuzz : "") + ' ' + files + " null: 2>&1");
            const double expected = imagemagick_figure(theirs.out), got = imgdelta_figure(line);
            EXPECT_NEAR(got, expected, 1e-5 * std::abs(expected) + 1e-9) << line << " against " << theirs.out;
        }
    }
}

// Where the maximum value does not divide 65535, ImageMagick rounds every
// sample to 16 bits first: its pae is within one of its 16-bit units of
// imgdelta's, the mean figures within two thousandths.
TEST_F(RealPictures, MetricsAtMaximumValuesThatDoNotDivide65535) {
    for (const int max_value : {256, 1000, 4095}) {
        const std::string first = "ref" + std::to_string(max_value) + ".ppm",
                          second = "other" + std::to_string(max_value) + ".ppm";
        dir.write(first, plain_picture(max_value, 3));
        // Every fifth value one step up: the smallest differences are where
        // the rounding weighs most.
        std::string stepped = plain_picture(max_value, 3);
        for (std::size_t at = stepped.find('\n', 3) + 1, n = 0; at < stepped.size(); ++n) {
            const std::size_t end = stepped.find_first_of(" \n", at);
            if (n % 5 == 0 && std::stoi(stepped.substr(at, end - at)) < max_value) {
                const std::string value = std::to_string(std::stoi(stepped.substr(at, end - at)) + 1);
                stepped.replace(at, end - at, value);
                at += value.size() + 1;
            } else {
                at = end + 1;
            }
        }
        dir.write(second, stepped);
        for (const char* m : {"pae", "mae", "mse", "rmse", "psnr"}) {
            SCOPED_TRACE(std::to_string(max_value) + ' ' + m);
            const program_result ours = shell(std::string("\"$0\" --metric ") + m + ' ' + first + ' ' +
                                              second + " 2>&1 >/dev/null | tail -n 1");
            const program_result theirs =
                shell(std::string("compare -metric ") + m + ' ' + first + ' ' + second + " null: 2>&1");
            const double got = imgdelta_figure(ours.out), expected = imagemagick_figure(theirs.out);
            const double tolerance = std::string(m) == "pae" ? 1.0 / 65535 : 2e-3 * expected;
            EXPECT_NEAR(got, expected, tolerance) << ours.out << " against " << theirs.out;
        }
    }
}

// What each viewer writes, in each form, is a valid picture: netpbm accepts
// the PPM, pngcheck and ImageMagick the PNG, and the PNG holds the pixels of
// the plain picture. 16-bit pictures get a 16-bit difference picture.
TEST_F(RealPictures, DifferencePicturesAreValid) {
    for (const char* depth : {"8", "16"}) {
        const std::string files = std::string(" ref") + depth + ".ppm other" + depth + ".ppm";
        const std::string max_value = std::string(depth) == "8" ? "255" : "65535";
        for (const char* viewer : {"", " -e", " -c", " -v"}) {
            SCOPED_TRACE(std::string(depth) + "-bit," + viewer);
            const program_result plain = shell(std::string("\"$0\"") + viewer + files + " > plain.ppm");
            EXPECT_EQ(plain.status, 0) << plain.err;
            make("pamvalidate < plain.ppm > /dev/null");
            EXPECT_EQ(shell("pamfile plain.ppm").out,
                      "plain.ppm:\tPPM plain, 7 by 5  maxval " + max_value + "\n");

            make(std::string("\"$0\"") + viewer + " --binary -o binary.ppm" + files + " 2>/dev/null");
            make("pamvalidate < binary.ppm > /dev/null");
            EXPECT_EQ(shell("pamfile binary.ppm").out,
                      "binary.ppm:\tPPM raw, 7 by 5  maxval " + max_value + "\n");
            make("pnmtoplainpnm plain.ppm > netpbm_plain.ppm");
            make("pnmtoplainpnm binary.ppm | cmp -s - netpbm_plain.ppm");

            make(std::string("\"$0\"") + viewer + " -o difference.png" + files + " 2>/dev/null");
            make("pngcheck -q difference.png");
            EXPECT_EQ(shell("identify -format '%m %wx%h %z' difference.png").out,
                      "PNG 7x5 " + std::string(depth));
            make("pngtopam difference.png | pnmtoplainpnm | cmp -s - netpbm_plain.ppm");
        }
    }
}
