#pragma once
// The pieces of the art generator. Each piece adds the jobs that write its
// files and the rows of the required table that name them.
#include "tools/content/Pack.h"

#include <functional>
#include <string>
#include <vector>

namespace content::art {

using Jobs = std::vector<std::function<void()>>;
using Rows = std::vector<RequiredAsset>;

// Where images go: "images/..." under the root library, or the shared one.
inline std::string rootImage(const std::string& key) {
    return "images/" + key;
}
inline std::string sharedImage(const std::string& key) {
    return "shared/images/" + key;
}

void notesJobs(const Pack& pack, Jobs& jobs);
void notesRows(Rows& rows);
void hudJobs(const Pack& pack, Jobs& jobs);
void hudRows(Rows& rows);
void alphabetJobs(const Pack& pack, Jobs& jobs);
void alphabetRows(Rows& rows);
void characterJobs(const Pack& pack, Jobs& jobs);
void characterRows(Rows& rows);
void stageJobs(const Pack& pack, Jobs& jobs);
void stageRows(Rows& rows);
void menuJobs(const Pack& pack, Jobs& jobs);
void menuRows(Rows& rows);
void dialogueJobs(const Pack& pack, Jobs& jobs);
void dialogueRows(Rows& rows);
void dataJobs(const Pack& pack, Jobs& jobs);
void dataRows(Rows& rows);

// A plain image row, and an atlas row (PNG + XML with prefixes).
inline RequiredAsset imageRow(const std::string& relNoExt) {
    return {relNoExt + ".png", {}, 1};
}
inline RequiredAsset atlasRow(const std::string& relNoExt, std::vector<std::string> prefixes,
                              int minFrames = 1) {
    return {relNoExt + ".png", std::move(prefixes), minFrames};
}
inline RequiredAsset fileRow(const std::string& rel) {
    return {rel, {}, 1};
}

} // namespace content::art
