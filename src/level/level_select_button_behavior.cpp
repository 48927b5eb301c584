/*
 * Gives a level button its look and its target from the number in its object's name and the stored
 * progress. Refresh does the whole job, at the first frame and on each later call: it undoes the
 * locked look, parses the name and hands over to one of the two setup methods. A missing required
 * part throws RuntimeError midway, so the order of the steps decides what state is left.
 */
#include "level/level_select_button_behavior.h"

#include <string>

#include "level/level_number.h"
#include "level/load_level.h"
#include "level/progress_keys.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace glint {

namespace {
// The runtime reports the error; the steps already taken stay.
[[noreturn]] void Missing(const std::string& what) {
    throw RuntimeError("LevelSelectButtonBehavior: the level button has no " + what);
}

Text* NumberText(GameObject* go) {
    Text* text = go->GetComponentInChildren<Text>();
    if (!text) Missing("Text on its object or below it");
    return text;
}

// The optional "Hinted" child: shown on a level cleared after its hint was used.
void ShowHinted(Transform* t, bool shown) {
    if (Transform* mark = t->Find("Hinted")) mark->gameObject()->SetActive(shown);
}

Image* LockImage(Transform* t) {
    Transform* lock = t->Find("Lock");
    if (!lock) Missing("child named \"Lock\"");
    auto* image = lock->gameObject()->GetComponent<Image>();
    if (!image) Missing("Image on its \"Lock\" child");
    return image;
}
}  // namespace

void LevelSelectButtonBehavior::OnFirstFrame() { Refresh(); }

void LevelSelectButtonBehavior::Refresh() {
    auto* button = GetComponent<Button>();
    if (!judged_) {
        // Read on the first call only, before SetupDisabledButton can write false; read later, a
        // locked look could pass for the level data's own value.
        if (button) interactable_ = button->interactable;
    } else {
        // SetupEnabledButton touches neither interactable nor the text's enabled state, so a
        // button that was locked before has to get both back here.
        if (button) button->interactable = interactable_;
        if (Text* text = gameObject()->GetComponentInChildren<Text>(true)) text->setEnabled(true);
    }
    // Set before the steps that can throw, so a call after a failed one does not record a changed
    // interactable.
    judged_ = true;
    const int level = LevelNumberOf(gameObject(), "LevelSelectButtonBehavior");
    if (IsLevelLocked(level))
        SetupDisabledButton();
    else
        SetupEnabledButton(level);
}

void LevelSelectButtonBehavior::SetupDisabledButton() {
    auto* button = GetComponent<Button>();
    if (!button) Missing("Button");
    // Comes before the lookups that can throw, so a locked button lacking its Text or Lock image
    // still cannot be pressed.
    button->interactable = false;
    NumberText(gameObject())->setEnabled(false);
    LockImage(transform())->setEnabled(true);
    ShowHinted(transform(), false);
}

void LevelSelectButtonBehavior::SetupEnabledButton(int level) {
    auto* load = GetComponent<LoadLevel>();
    if (!load) Missing("LoadLevel");
    load->level = level;
    // Written from the parsed number, not the name: an object named "07" shows 7.
    NumberText(gameObject())->text = std::to_string(level);
    LockImage(transform())->setEnabled(false);
    ShowHinted(transform(), Preferences::GetInt(ProgressKeys::LevelComplete(level), 0) == 1 &&
                                Preferences::GetInt(ProgressKeys::LevelHint(level), 0) > 0);
}

}  // namespace glint
