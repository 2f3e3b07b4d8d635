// Joining a friend's match (his address and code, as player or watcher) and the waiting room of a
// hosted match (the address and code to give, who has joined, the start button).

#include <algorithm>

#include "lobby/menu/menu_layout.h"

namespace menu {

namespace {

Widget Field(WidgetId id, platform::SurfaceRect rect, std::string text) {
    Widget w;
    w.kind = WidgetKind::kField;
    w.id = id;
    w.rect = rect;
    w.text = std::move(text);
    return w;
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : between) + part;
    }
    return text;
}

void LayoutJoinWaiting(const MenuState& s, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    out.push_back(
        Label({24, 120, 776, 150}, Say(lang, Text::kJoiningAs, {s.settings.name}), WidgetKind::kLabel, 1));
    out.push_back(Label({24, 156, 776, 180}, s.join.address, WidgetKind::kNote, 1));
    out.push_back(Button({Action::kStopMatch, 0}, {310, 536, 490, 568}, Say(lang, Text::kCancel)));
}

}  // namespace

void LayoutJoin(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    LayoutFrame(state, Text::kJoinTitle, out);
    out.push_back(Label({120, 90, 680, 110}, Say(lang, Text::kHostAddress)));
    out.push_back(Field({Action::kJoinAddress, 0}, {120, 112, 680, 142}, state.join.address));
    out.push_back(Label({120, 150, 680, 166}, Say(lang, Text::kPasteHint), WidgetKind::kNote));
    out.push_back(Label({120, 180, 680, 200}, Say(lang, Text::kJoinCode)));
    out.push_back(Field({Action::kJoinCode, 0}, {120, 202, 400, 232}, state.join.code));
    out.push_back(Choice({Action::kJoinAs, 0}, {120, 256, 300, 288}, Say(lang, Text::kJoinAsPlayer),
                         !state.join.watch));
    out.push_back(Choice({Action::kJoinAs, 1}, {310, 256, 490, 288}, Say(lang, Text::kJoinAsWatcher),
                         state.join.watch));
    out.push_back(
        Label({120, 300, 680, 320}, Say(lang, Text::kJoiningAs, {state.settings.name}), WidgetKind::kNote));
    out.push_back(Button({Action::kBack, 0}, {120, 536, 300, 568}, Say(lang, Text::kBack)));
    out.push_back(Button({Action::kJoinMatch, 0}, {500, 536, 680, 568}, Say(lang, Text::kJoinNow)));
}

void LayoutWaiting(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    const MatchRun& run = state.run;
    LayoutFrame(state, Text::kWaitingRoom, out);
    if (run.joining) {
        LayoutJoinWaiting(state, out);
        return;
    }
    out.push_back(Label({24, 60, 776, 80}, Say(lang, Text::kTellFriends)));
    const std::string addresses = run.addresses.empty() ? std::string("?") : Joined(run.addresses, ", ");
    out.push_back(
        Label({24, 88, 776, 110}, Say(lang, Text::kAddressLine, {addresses, std::to_string(run.port)})));
    out.push_back(Label({24, 116, 776, 146},
                        Say(lang, Text::kCodeLine, {run.code.empty() ? "..." : run.code}),
                        WidgetKind::kHeading));
    if (!run.addresses.empty() && !run.code.empty()) {
        out.push_back(Label({24, 150, 776, 168},
                            run.addresses.front() + ":" + std::to_string(run.port) + " " + run.code,
                            WidgetKind::kNote));
    }
    if (run.portMapped >= 0) {
        out.push_back(Label({24, 172, 776, 190},
                            Say(lang, run.portMapped == 1 ? Text::kPortMapped : Text::kPortNotMapped,
                                {std::to_string(run.port)}),
                            WidgetKind::kNote));
    }
    int y = 210;
    for (const std::string& name : run.remote) {
        const bool here = std::find(run.joined.begin(), run.joined.end(), name) != run.joined.end();
        Widget seat =
            Label({200, y, 600, y + 28}, Say(lang, here ? Text::kSeatJoined : Text::kSeatWaiting, {name}),
                  WidgetKind::kLabel, 1);
        seat.on = here;
        out.push_back(seat);
        y += 32;
    }
    const bool everyone = std::all_of(run.remote.begin(), run.remote.end(), [&](const std::string& name) {
        return std::find(run.joined.begin(), run.joined.end(), name) != run.joined.end();
    });
    out.push_back(Button({Action::kStopMatch, 0}, {200, 536, 380, 568}, Say(lang, Text::kCancel)));
    out.push_back(
        Button({Action::kStartHosted, 0}, {420, 536, 600, 568}, Say(lang, Text::kStartNow), everyone));
}

}  // namespace menu
