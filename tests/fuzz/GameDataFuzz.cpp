// libFuzzer target for the designer-data loader: the first byte picks one data file, the rest
// replaces its text while the other files stay as shipped. Whatever the text, loading must end in
// a whole set of data or one short message (one line, beginning with the file's name), without a
// throw, a stack overflow or a read outside the input (the sanitizers watch that).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/data/GameData.h"

namespace {

const std::map<std::string, std::string>& Shipped() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        for (const std::string& name : GameData::FileNames()) {
            std::ifstream in(std::string(STARLANE_SOURCE_DIR "/data/") + name, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out[name] = text.str();
        }
        return out;
    }();
    return files;
}

}  // namespace

// With STARLANE_LIST_DATA_FILES set, prints the data files in the order the first byte picks
// them and exits (scripts/fuzz makes its seeds from that list).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("STARLANE_LIST_DATA_FILES")) {
        for (const std::string& name : GameData::FileNames()) std::printf("%s\n", name.c_str());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& names = GameData::FileNames();
    const std::string& name = names[data[0] % names.size()];
    std::map<std::string, std::string> files = Shipped();
    files[name].assign(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    const auto loaded = GameData::FromTexts(files, error);
    if (loaded) {
        if (!error.empty()) __builtin_trap();  // a whole set of data carries no message
        return 0;
    }
    if (error.empty() || error.size() > 1024 || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
