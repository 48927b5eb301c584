#include "level/intro_card.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {
namespace {
struct Request {
    std::string key, text;
    std::shared_ptr<Sprite> picture;
    Color color;
};
bool suppressedForTools = false;

std::vector<Request>& Pending() {
    static std::vector<Request> pending;  // the current scene's; emptied when a card page is created
    return pending;
}
}  // namespace

void IntroCard::OnFirstFrame() {
    if (key.empty()) {
        Log::Error("IntroCard: 'key' is empty; the card is never shown", DescribeComponent(this));
        return;
    }
    if (Preferences::GetInt(key, 0) == 0) IntroCardPage::Ask(*this);
}

void IntroCardPage::SetSuppressed(bool suppressed) { suppressedForTools = suppressed; }

void IntroCardPage::Ask(const IntroCard& c) {
    if (suppressedForTools) return;
    auto& pending = Pending();
    if (std::any_of(pending.begin(), pending.end(), [&](const Request& r) { return r.key == c.key; })) return;
    pending.push_back({c.key, c.text, c.picture, c.pictureColor});
}

void IntroCardPage::OnCreate() { Pending().clear(); }

void IntroCardPage::OnFirstFrame() {
    if (GameObject* go = card.get()) go->SetActive(false);
    ShowNext();
}

// Cards asked later (an element enabled after the start) still show.
void IntroCardPage::OnUpdate() {
    if (!showing_ && !Pending().empty()) ShowNext();
}

void IntroCardPage::OnDisable() {
    if (!showing_) return;
    showing_ = false;
    runtime().clock().Hold(PauseReason::Card, false);
}

void IntroCardPage::Dismiss() {
    if (!showing_) return;
    // Stored before ShowNext runs: an element that asked for this same key while its card was up
    // is queued again, and the loop in ShowNext then drops it.
    Preferences::SetInt(shownKey_, 1);
    ShowNext();
}

void IntroCardPage::ShowNext() {
    auto& pending = Pending();
    // A key another page of this run already stored is not shown twice.
    while (!pending.empty() && Preferences::GetInt(pending.front().key, 0) != 0) pending.erase(pending.begin());
    bool show = !pending.empty();
    if (show) {
        // Moved, not copied: the next page shows in play, on a tap.
        Request r = std::move(pending.front());
        pending.erase(pending.begin());
        shownKey_ = std::move(r.key);
        if (Text* t = text.get()) t->text = std::move(r.text);
        if (Image* p = picture.get()) {
            p->sprite = r.picture;
            p->color = r.color;
        }
    } else {
        shownKey_.clear();
    }
    if (GameObject* go = card.get()) go->SetActive(show);
    if (show != showing_) runtime().clock().Hold(PauseReason::Card, show);
    showing_ = show;
}

}  // namespace glint
