/*
 * Turns chart JSON into parsed records and classifies the entries inside their sections.
 * loadFromJson builds a path from two formatted names, reads the text, cuts it after its last
 * brace and hands it to parseJSONshit, which unwraps the inner record; StageData then derives the
 * next asset directory from that record. Missing files, bad JSON and a missing record all surface
 * as ChartLoadError. The entry helpers are stateless and read entries by position: element 1 is
 * the lane, element 3 the note type.
 */
#include "content/Song.h"

#include "content/StageData.h"
#include "editors/ChartingState.h"
#include "shell/Paths.h"

#include "engine/core/Assets.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Files.h"

#include <cctype>

using talvi::Dynamic;

int Section::COPYCAT = 0;

Section::Section(int lengthInSteps_) : lengthInSteps(lengthInSteps_) {}

void Section::registerType(talvi::TypeBuilder<Section>& type) {
    type.name("Section")
        .field("sectionNotes", &Section::sectionNotes)
        .field("lengthInSteps", &Section::lengthInSteps)
        .field("gfSection", &Section::gfSection)
        .field("typeOfSection", &Section::typeOfSection)
        .field("mustHitSection", &Section::mustHitSection)
        .staticField("COPYCAT", &Section::COPYCAT);
}

Song::Song(std::string song_, std::vector<std::shared_ptr<Section>> notes_, double bpm_)
    : song(std::move(song_)), notes(std::move(notes_)), bpm(bpm_) {}

void Song::registerType(talvi::TypeBuilder<Song>& type) {
    type.name("Song")
        .field("song", &Song::song)
        .field("notes", &Song::notes)
        .field("bpm", &Song::bpm)
        .field("needsVoices", &Song::needsVoices)
        .field("arrowSkin", &Song::arrowSkin)
        .field("splashSkin", &Song::splashSkin)
        .field("speed", &Song::speed)
        .field("stage", &Song::stage)
        .field("player1", &Song::player1)
        .field("player2", &Song::player2)
        .field("player3", &Song::player3)
        .staticMethod("loadFromJson",
                      talvi::kinds<talvi::argkind::Text, talvi::argkind::Text>(&Song::loadFromJson))
        .staticMethod("parseJSONshit", talvi::kinds<talvi::argkind::Text>(&Song::parseJSONshit));
}

namespace {
// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. Comparing codes
// directly keeps the test independent of the locale, and bytes of multi-byte UTF-8 characters do
// not match whether char is signed or not.
bool isBlank(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Keeps the path beside the text so that loadFromJson can name the file when parsing fails.
struct ChartText {
    std::string text, file;
};

ChartText readChartText(const std::string& relPath) {
    if (auto mod = Paths::existingFile(Paths::modFolders(relPath))) {
        // A mod copy that exists but cannot be read is an error; the asset is not tried in its
        // place.
        if (auto text = talvi::files::readFile(*mod)) return {*text, *mod};
        throw ChartLoadError("could not read " + *mod);
    }
    std::string asset = talvi::Assets::path(Paths::getPath(relPath, "TEXT"));
    if (!asset.empty())
        if (auto text = talvi::files::readFile(asset)) return {*text, asset};
    throw ChartLoadError("no chart file " + relPath);
}
} // namespace

Dynamic Song::loadFromJson(const std::string& jsonInput, const std::string& folder) {
    std::string f = Paths::formatToSongPath(folder);
    std::string n = Paths::formatToSongPath(jsonInput);
    auto [raw, file] = readChartText("data/" + f + "/" + n + ".json");
    std::string text = trimmed(raw);
    // Editors and hand edits leave stray bytes after the closing brace.
    size_t last = text.rfind('}');
    // For {"song":{}}xx the last brace is at index 10, so 11 characters stay. Without a brace the
    // text becomes empty, and parseJSONshit refuses it.
    text.resize(last == std::string::npos ? 0 : last + 1);
    Dynamic chart;
    try {
        chart = parseJSONshit(text);
    } catch (const ChartLoadError& e) {
        throw ChartLoadError(file + ": " + e.what()); // a refused chart names its file
    }
    // An events load skips this step, so the directory chosen by an earlier chart stays pending.
    // The test uses the name as passed in, before formatting.
    if (jsonInput != "events") StageData::loadDirectory(chart);
    return chart;
}

Dynamic Song::parseJSONshit(const std::string& rawJson) {
    Dynamic root;
    try {
        root = talvi::parseJson(rawJson);
    } catch (const talvi::JsonError& e) {
        throw ChartLoadError(std::string("chart is not JSON: ") + e.what());
    }
    // A root that is no object becomes null here, so it ends in the same error as a missing
    // record.
    Dynamic song = root.isObject() ? root.get("song") : Dynamic();
    if (!song.isObject()) throw ChartLoadError("chart has no \"song\" record");
    song.set("validScore", true);
    return song;
}

bool Song::isNoteEntry(const Dynamic& entry) {
    const Dynamic& lane = entry[1];
    return lane.isNumber() && lane.asFloat() > -1;
}

std::vector<Dynamic> Song::eventEntries(const Dynamic& chart, bool onlyNegative) {
    std::vector<Dynamic> out;
    for (const Dynamic& section : chart.get("notes").elements()) {
        for (const Dynamic& entry : section.get("sectionNotes").elements()) {
            // The two rules differ for a lane that is no number, which is an event only by
            // default, and between -1 and 0: -0.5 is an event only with onlyNegative.
            bool event = onlyNegative ? (entry[1].isNumber() && entry[1].asFloat() < 0) : !isNoteEntry(entry);
            if (event) out.push_back(entry);
        }
    }
    return out;
}

std::string Song::noteTypeOf(const Dynamic& entry) {
    const Dynamic& t = entry[3];
    if (t.isString()) return *t.stringPtr();
    // Index 0 gives the first name of the list as it stands at the time of the call.
    if (t.isInt()) {
        int i = t.asInt();
        const auto& list = ChartingState::noteTypeList;
        if (i >= 0 && static_cast<size_t>(i) < list.size()) return list[static_cast<size_t>(i)];
    }
    return "";
}
