// PNG files: written atomically, read back exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/render/png_file.h"

using namespace vexa;

namespace {

// Gives each test a folder of its own, named after the process and the test, so that tests run
// side by side do not see each other's files. It is emptied before and removed after.
class PngFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vexa_png_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Directory order is unspecified, so the names are sorted to be comparable with a fixed list.
    // A leftover temporary file would show up here as an extra name.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Needs a width and height of at least 2, since it divides by one less than each. The channels
    // follow different patterns, so swapped channels or axes show, and alpha alternates between
    // 128 and 255, so lost or rounded transparency shows too.
    static PixelImage gradient(int w, int h) {
        PixelImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.at(x, y);
                p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
                p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
                p[2] = static_cast<uint8_t>((x + y) % 256);
                p[3] = static_cast<uint8_t>(x % 2 ? 255 : 128);
            }
        return img;
    }
    std::filesystem::path dir_;
};

TEST_F(PngFile, WritesAtomicallyAndReadsBack) {
    const PixelImage img = gradient(37, 21);
    writePng(dir_ / "shot.png", img);
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"}) << "no temporary file stays";
    // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the expected permissions are 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(dir_ / "shot.png").permissions()), 0666u & ~mask)
        << "the picture gets the permissions of any new file, not the temporary file's private ones";
    const PixelImage back = readPng(dir_ / "shot.png");
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    EXPECT_EQ(back.rgba, img.rgba);

    // Overwriting replaces the whole file.
    writePng(dir_ / "shot.png", gradient(4, 4));
    EXPECT_EQ(readPng(dir_ / "shot.png").width, 4);
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngFile, FailuresNameTheFileAndLeaveNothingBehind) {
    const PixelImage img = gradient(8, 8);
    struct Case {
        const char* name;
        std::filesystem::path target;
    };
    std::filesystem::create_directories(dir_ / "a_folder");
    // A file inside makes the folder non-empty, and its survival shows that writing to the
    // folder's path did not replace it.
    std::ofstream(dir_ / "a_folder" / "keep.txt") << "kept";
    for (const Case& c : {Case{"missing folder", dir_ / "nowhere" / "shot.png"},
                          Case{"a folder in the way", dir_ / "a_folder"}}) {
        SCOPED_TRACE(c.name);
        try {
            writePng(c.target, img);
            // This records a failure without leaving the loop, so the check of the files below
            // still runs for this case.
            ADD_FAILURE() << "no error";
        } catch (const PngError& e) {
            EXPECT_NE(std::string(e.what()).find(c.target.string()), std::string::npos) << e.what();
        }
        // The same list after both cases: no temporary file, and no "nowhere" folder made on the
        // way.
        EXPECT_EQ(files(), std::vector<std::string>{"a_folder"});
    }
    EXPECT_TRUE(std::filesystem::exists(dir_ / "a_folder" / "keep.txt"));
    // An image without pixels is refused with the same error type instead of giving an empty file.
    EXPECT_THROW(writePng(dir_ / "empty.png", PixelImage{}), PngError);
}

TEST_F(PngFile, DamagedFilesAreReportedByName) {
    std::ofstream(dir_ / "bad.png") << "not a png at all";
    // One file exists with the wrong contents, the other does not exist. Both must end in the same
    // error type with the path in its text.
    for (const auto& f : {dir_ / "bad.png", dir_ / "missing.png"}) {
        try {
            readPng(f);
            ADD_FAILURE() << "no error for " << f;
        } catch (const PngError& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
        }
    }
}

} // namespace
