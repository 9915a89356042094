// Checks a screenshot for the screens test: the mean colour of a rectangle, or how many
// distinct tones a rectangle holds (a shaded 3D view has many; a flat fill has a few).
//   screen-check FILE mean X0 Y0 X1 Y1 R G B TOLERANCE   (pixels from the top-left, 0-255)
//   screen-check FILE tones X0 Y0 X1 Y1 MINIMUM
// Exit 0 when the check holds, 1 when it does not (with the measured value), 2 on bad input.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: screen-check FILE mean|tones X0 Y0 X1 Y1 ...\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string what = argv[2];
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]);
    const int x1 = std::atoi(argv[5]), y1 = std::atoi(argv[6]);
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || x1 <= x0 || y1 <= y0) {
        std::fprintf(stderr, "rectangle outside the %dx%d picture\n", w, h);
        stbi_image_free(px);
        return 2;
    }
    auto at = [&](int x, int y, int c) {
        return px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x)) *
                      3 +
                  static_cast<std::size_t>(c)];
    };
    int rc = 2;
    if (what == "mean" && argc >= 11) {
        double sum[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += at(x, y, c);
        const double count = static_cast<double>((x1 - x0) * (y1 - y0));
        const double want[3] = {std::atof(argv[7]), std::atof(argv[8]), std::atof(argv[9])};
        const double tolerance = std::atof(argv[10]);
        double worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::fmax(worst, std::fabs(sum[c] / count - want[c]));
        std::printf("mean %.0f %.0f %.0f\n", sum[0] / count, sum[1] / count, sum[2] / count);
        rc = worst <= tolerance ? 0 : 1;
    } else if (what == "tones") {
        std::set<int> tones;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                tones.insert(at(x, y, 0) << 16 | at(x, y, 1) << 8 | at(x, y, 2));
        std::printf("tones %zu\n", tones.size());
        rc = static_cast<int>(tones.size()) >= std::atoi(argv[7]) ? 0 : 1;
    }
    stbi_image_free(px);
    return rc;
}
