#pragma once
// A fresh documents folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Files.h"
#include "support/TempFolder.h"

namespace hw::test {

class DocumentsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        root_ = temp_.path();
        docs_ = root_ + "/docs";
        Files::SetDocumentsFolder(docs_);
    }

    std::string Doc(const std::string& name) const { return docs_ + "/" + name; }

    static void WriteRaw(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_, docs_;
    TempFolder temp_{"io"};
};

}  // namespace hw::test
