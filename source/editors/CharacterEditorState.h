#pragma once
#include "MusicBeatState.h"

#include <memory>
#include <string>

class Character;

// The character editor. So far: the character on screen and the way out; the panels, keys and saving
// grow here.
class CharacterEditorState : public MusicBeatState {
    TALVI_REFLECT(CharacterEditorState, MusicBeatState)
  public:
    explicit CharacterEditorState(std::string daAnim = "spooky", bool goToPlayState = true);

    // The editors' paste: the text, then the clipboard's text without line feeds.
    static std::string ClipboardAdd(const std::string& prefix = "");

    std::shared_ptr<Character> char_;
    std::string daAnim = "spooky";
    bool goToPlayState = true;

    void create() override;
    void update(double elapsed) override;
};
