// Text data the art belongs with (intro lines, editor lists, credits rows) and
// the fonts, copied from installed Debian font packages with their licences.
#include "tools/content/art/Characters.h"
#include "tools/content/art/Credits.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"

namespace content::art {

namespace {

const char* kIntro = "snow on the speakers--warm hands on the mic\n"
                     "four arrows--one heartbeat\n"
                     "left down up right--and again\n"
                     "the drums are awake--so are we\n"
                     "count it in--never count it out\n"
                     "miss a note--catch the next\n"
                     "frost outside--fire on stage\n"
                     "made with code--played with heart\n"
                     "one more song--said everyone ever\n"
                     "keep the beat--the beat keeps you\n"
                     "hold the long ones--let the short ones fly\n"
                     "school is out--rhythm is in";

struct Font {
    const char* file;    // under assets/fonts/
    const char* from;    // installed font
    const char* licence; // installed copyright file
};

const Font kFonts[] = {
    {"vcr.ttf", "/usr/share/fonts/truetype/3270/3270-Regular.ttf", "/usr/share/doc/fonts-3270/copyright"},
    // A TrueType file under the OpenType name: FreeType reads fonts by content, not by extension.
    {"pixel.otf", "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf",
     "/usr/share/doc/fonts-dotgothic16/copyright"},
    {"Vividly-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"},
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"},
    // The engine's second default font (labels that need fixed widths).
    {"DejaVuSansMono.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"},
};

std::vector<std::string> stageNames() {
    return {"stage",     "balada",      "baladamedo", "baladamedovirus", "favela",
            "faveladia", "favelanoite", "floresta",   "spooky",          "philly",
            "limo",      "mall",        "mallEvil",   "school",          "schoolEvil"};
}

// Forty-four rows: eight titles, seven blank spacers and twenty-nine entries; the last is the hidden one.
std::string creditsText() {
    std::string out;
    const auto& sections = creditSections();
    for (size_t s = 0; s < sections.size(); ++s) {
        out += std::string(sections[s].title) + "\n";
        for (const auto& e : sections[s].entries)
            out += std::string(e.name) + "::" + e.icon + "::" + e.description + "::" + e.link +
                   "::" + e.colour + "\n";
        if (s + 1 < sections.size()) out += "\n";
    }
    out.pop_back(); // no final line break: it would read as one more blank row
    return out;
}

} // namespace

void dataJobs(const Pack& pack, Jobs& jobs) {
    jobs.push_back([&pack] {
        writeText(pack, "data/introText.txt", kIntro);
        std::string chars;
        for (const auto& n : characterNames())
            chars += n + "\n";
        writeText(pack, "data/characterList.txt", chars);
        std::string stages;
        for (const auto& n : stageNames())
            stages += n + "\n";
        writeText(pack, "data/stageList.txt", stages);
        writeText(pack, "data/credits.txt", creditsText());
        for (const auto& f : kFonts) {
            copyFile(pack, std::string("fonts/") + f.file, f.from);
            std::string base(f.file);
            copyFile(pack, "fonts/" + base.substr(0, base.find('.')) + "-LICENSE.txt", f.licence);
        }
    });
}

void dataRows(Rows& rows) {
    for (const char* f :
         {"data/introText.txt", "data/characterList.txt", "data/stageList.txt", "data/credits.txt"})
        rows.push_back(fileRow(f));
    for (const auto& f : kFonts) {
        std::string base(f.file);
        rows.push_back(fileRow("fonts/" + base));
        rows.push_back(fileRow("fonts/" + base.substr(0, base.find('.')) + "-LICENSE.txt"));
    }
}

} // namespace content::art
