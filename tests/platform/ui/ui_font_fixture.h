#pragma once
// Tests that need the real UI font; they skip where it is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ui/font.h"

namespace vexa_test {

class WithUiFont : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path file = vexa::findUiFont();
        if (file.empty() || !std::filesystem::exists(file))
            GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
        font_ = std::make_unique<vexa::Font>(file);
    }
    std::unique_ptr<vexa::Font> font_;
};

} // namespace vexa_test
