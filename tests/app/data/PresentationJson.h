#pragma once
// The shipped presentation.json as JSON, and the reader run on a changed copy of it: shared by the
// reader's tests and the presentation scene's.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/data/PresentationData.h"

namespace presentation_json {

inline nlohmann::json Shipped() {
    std::ifstream in(STARLANE_SOURCE_DIR "/data/presentation.json");
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

inline bool Read(const nlohmann::json& root, PresentationData& out, std::string& error) {
    return PresentationData::Read({{"presentation.json", root.dump()}}, out, error);
}

}  // namespace presentation_json
