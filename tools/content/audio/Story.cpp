/*
 * Supplies the text of the story mode files by path. Week files and the week list are generated
 * from the tables in Names.h, so a song or week added there appears here too, while the dialogues
 * and the script are written out in this source. storyText() is the single entry point and
 * compares whole paths.
 */
#include "tools/content/audio/Story.h"

#include "tools/content/Names.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace content::audio {

namespace {

using nlohmann::json;

// Returns red, green and blue as a three-number JSON array. A character without its own line gets
// the last colour.
json colourOf(std::string_view character) {
    if (character == "gf") return {165, 0, 77};
    if (character == "harkun") return {255, 170, 111};
    if (character == "dad") return {175, 102, 206};
    return {146, 113, 253};
}

// Gathers the songs whose week equals this week's file name, in table order, each as name,
// opponent and the opponent's colour.
std::string weekJson(const names::Week& w) {
    json songs = json::array();
    for (const auto& s : names::songs)
        if (s.week == w.file)
            songs.push_back({std::string(s.name), std::string(s.opponent), colourOf(s.opponent)});
    json chars = json::array();
    for (auto c : w.characters)
        chars.push_back(std::string(c));
    // The first entry of characters decides the freeplay colour, so its position in the table
    // matters. In nlohmann::json a list made up of string-first pairs becomes an object, which is
    // why this becomes keyed fields and the three-part song rows stay arrays.
    json week = {{"songs", songs},
                 {"weekCharacters", chars},
                 {"weekBackground", std::string(w.background)},
                 {"weekBefore", std::string(w.before)},
                 {"storyName", std::string(w.storyName)},
                 {"weekName", std::string(w.weekName)},
                 {"freeplayColor", colourOf(w.characters[0])},
                 {"startUnlocked", w.startUnlocked},
                 {"hideStoryMode", false},
                 {"hideFreeplay", false}};
    return week.dump(1, '\t');
}

// Lines of the pixel school intro: ":speaker:text", "dad" on the left, "bf" on the right.
const char* kHarkunDialogue = R"(:dad:Oh, a visitor! Nobody walks these snowy halls after the bell.
:bf:Beep bop!
:dad:A singer, then. Recess is short, so keep up with me.
:bf:Skee-bap!
:dad:Ha! We'll see if those arrows of yours are as quick as your mouth.
)";

// Builds the lines through a small helper, which fixes the portrait to "bf" so that a line states
// only what varies.
std::string sidestepDialogue() {
    auto line = [](const char* expression, const char* text, const char* box, double speed) {
        return json{{"portrait", "bf"},
                    {"expression", expression},
                    {"text", text},
                    {"boxState", box},
                    {"speed", speed}};
    };
    json d = {{"dialogue",
               {line("talk", "Beep! Bop bee bap?", "normal", 0.05),
                line("talk", "Snow on the stage again... time to warm it up!", "normal", 0.04),
                line("talk", "SKEE-BAP!", "angry", 0.03)}}};
    return d.dump(1, '\t');
}

// In story mode the first song opens with the cutscene, then the dialogue, then the countdown.
const char* kSidestepScript = R"(local stage = 0

function onStartCountdown()
	if isStoryMode and not seenCutscene then
		if stage == 0 then
			stage = 1
			startVideo('talviIntro')
			return Function_Stop
		elseif stage == 1 then
			stage = 2
			startDialogue('dialogue', 'Hot_Lunch')
			return Function_Stop
		end
	end
	return Function_Continue
end
)";

} // namespace

std::string storyText(const std::string& path) {
    if (path == "weeks/weekList.txt") {
        // Lists file names without folder or extension, in table order, with a newline after the
        // last one too.
        std::string out;
        for (const auto& w : names::weeks)
            out += std::string(w.file) + "\n";
        return out;
    }
    // Rebuilds each week's path from its file name, so the accepted paths follow the table.
    for (const auto& w : names::weeks)
        if (path == "weeks/" + std::string(w.file) + ".json") return weekJson(w);
    if (path == "data/harkun/harkunDialogue.txt") return kHarkunDialogue;
    if (path == "data/sidestep/dialogue.json") return sidestepDialogue();
    if (path == "data/sidestep/script.lua") return kSidestepScript;
    // Throwing makes a path with no text here stop the caller instead of producing an empty file.
    throw std::runtime_error("no story text for " + path);
}

} // namespace content::audio
