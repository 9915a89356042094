/*
 * Turns lines of text into commands that inspect and steer a running engine, answering each on an
 * output stream. Execute strips the line and its comment, Dispatch picks the handler, and the
 * handler replies through Print or Error. Of the built-in commands, load, frames and wait run
 * frames themselves; the others act between frames. Components are reached by type name through
 * FindTarget, optionally narrowed with "@object", and their fields and operations through the type
 * information. Fingers pressed by hold, slider and drag stay in held_ from one command to the
 * next, until release or load lifts them or their object is gone.
 */
#include "app/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "core/StoredKeys.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace patrol {

// Returns a view into the caller's text, not a copy, so the result lives only as long as that text
// does. Text of nothing but whitespace gives an empty view.
std::string_view Trim(std::string_view text) {
    const char* ws = " \t\r\n";
    auto b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = text.find_last_not_of(ws);
    return text.substr(b, e - b + 1);
}

// Splits off the first word and leaves the remainder in `rest` with its inner spacing kept: "set
// Foo.bar  1 2" gives "set" and "Foo.bar  1 2". `rest` is assigned on every path, so a missing
// argument reaches the caller as an empty view.
std::string_view NextWord(std::string_view text, std::string_view& rest) {
    text = Trim(text);
    auto end = text.find_first_of(" \t");
    std::string_view word = text.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
    return word;
}

namespace {
// The whole text must be a number within int range: "12x", "+5" and "" all give nullopt. Callers
// can thus tell a bad argument from a real 0.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtof needs a terminating null, which a string_view into a longer line does not have, hence
    // the copy.
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    // Stopping short of the end rejects "1.5x". The finite check rejects "inf" and "nan", and also
    // "1e50", which overflows a float to infinity.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Six significant digits in the stream's default notation: 0.5 prints as "0.5" and 1234567 as
// "1.23457e+06".
std::string FormatFloat(float v) {
    std::ostringstream os;
    os.precision(6);
    os << v;
    return os.str();
}

// One overload for each type a field can hold. The separate bool overload is what makes a flag
// print as a word instead of 1 or 0.
std::string FormatField(const FieldValue& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatFloat(f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

// Splits "Component.member"; false when there is no dot on either side.
bool SplitMember(std::string_view text, std::string_view& component, std::string_view& member) {
    // The first dot splits, so "A.b.c" gives "A" and "b.c". The outputs are written only on
    // success.
    auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
    component = text.substr(0, dot);
    member = text.substr(dot + 1);
    return true;
}

// The first active and enabled match in the scene's object order wins. The first inactive one is
// only remembered, and is handed back when `activeOnly` is false and no active one turned up.
Component* FindComponent(Engine& engine, std::string_view typeName, bool activeOnly) {
    Scene* scene = engine.Scenes().Active();
    if (!scene) return nullptr;
    Component* fallback = nullptr;
    for (const auto& o : scene->Objects()) {
        if (o->DestroyQueued()) continue;
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || c->GetType().Name() != typeName) continue;
            if (c->IsActiveAndEnabled()) return c.get();
            if (!fallback) fallback = c.get();
        }
    }
    return activeOnly ? nullptr : fallback;
}

// Splits an optional "@<object name or path>" off a member: "Comp.field@TailRotor". False when
// the '@' names nothing.
bool SplitInstance(std::string_view text, std::string_view& member, std::string_view& object) {
    // Without an '@' the position is npos, so `member` takes the whole text and `object` stays
    // empty, which is valid. "Comp.field@" also leaves `object` empty but returns false.
    auto at = text.find('@');
    member = text.substr(0, at);
    object = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    return at == std::string_view::npos || !object.empty();
}

// The component of that class on `object`, else on its nearest descendant that has one (an
// active one first).
Component* FindComponentOn(SceneObject& object, std::string_view typeName) {
    // A match on the object itself ends the search even when it is disabled, so nothing below it
    // is looked at.
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->GetType().Name() == typeName) return c.get();
    Component* fallback = nullptr;
    for (Transform* child : object.transform().Children()) {
        // Depth first: each child answers for its whole subtree. An active match under a later
        // child still beats an inactive one found under an earlier child, which is why the loop
        // goes on after setting the fallback.
        Component* c = FindComponentOn(child->Owner(), typeName);
        if (c && c->IsActiveAndEnabled()) return c;
        if (c && !fallback) fallback = c;
    }
    return fallback;
}

// Null means either no scene or no such name; callers report both as "no object". Inactive objects
// are found too, so a caller that needs an active one has to check for itself.
SceneObject* FindObject(Engine& engine, std::string_view nameOrPath) {
    Scene* s = engine.Scenes().Active();
    if (!s) return nullptr;
    if (SceneObject* o = s->Find(nameOrPath)) return o;  // prefer an active one
    return s->FindIncludingInactive(nameOrPath);
}

// Commands whose argument is free text, where '#' is not a comment.
bool TakesFreeText(std::string_view command, std::string_view args) {
    // Dispatch has no branch for "push", so it is served from extra_. For settings the verb
    // decides: "settings set-string title #1" keeps its '#', while "settings set volume 3 # loud"
    // loses the comment.
    if (command == "push") return true;
    std::string_view rest;
    return command == "settings" && NextWord(args, rest) == "set-string";
}
}  // namespace

Console::Console(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// Adding a name again replaces its handler. A built-in name cannot be overridden, because Dispatch
// looks in extra_ last.
void Console::AddCommand(std::string name, Handler handler) {
    extra_[std::move(name)] = std::move(handler);
}

// Flushed line by line, so that a program reading the replies through a pipe does not wait on a
// full buffer.
void Console::Print(std::string_view line) {
    out_ << line << '\n' << std::flush;
}

// Besides printing, this leaves a lasting mark that some command failed; no command here clears
// it.
void Console::Error(std::string_view reason) {
    errorPrinted_ = true;
    out_ << "error " << reason << '\n' << std::flush;
}

// The limit caps one call, not the total: with frameLimit_ at 100, "frames 250" runs 100 frames. A
// quit request ends the loop early, and the frames and wait commands still answer "ok".
void Console::RunFrames(int frames) {
    if (frameLimit_ > 0) frames = std::min(frames, frameLimit_);
    for (int i = 0; i < frames && !engine_.App().QuitRequested(); ++i) {
        if (frameRunner_)
            frameRunner_();
        else
            engine_.Frame(kFrameSeconds);
    }
}

// Returns false once quit has been asked for, and true after a failed command, so an error does
// not end the session. Blank lines and whole-line comments get no reply.
bool Console::Execute(std::string_view line) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') return !quit_;
    std::string_view args;
    std::string_view command = NextWord(text, args);
    if (!TakesFreeText(command, args)) {
        // An inline comment starts at a '#' that follows whitespace.
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i] == '#' && (args[i - 1] == ' ' || args[i - 1] == '\t')) {
                // "frames 10 # ten" arrives here as "10 # ten" and leaves as "10". A '#' inside a
                // word, as in "Lane#4", is kept.
                args = Trim(args.substr(0, i));
                break;
            }
        // The loop starts at 1 because it looks at the character before, so arguments that begin
        // with '#', as in "events # note", are handled here.
        if (!args.empty() && args.front() == '#') args = {};
    }
    Dispatch(command, args);
    return !quit_;
}

// Each branch returns after its own reply, so a command falls through to the unknown-command error
// only when neither the built-ins nor extra_ know it.
void Console::Dispatch(std::string_view command, std::string_view args) {
    if (command == "scene") {
        if (!args.empty()) return Error("scene takes no argument");
        Scene* s = engine_.Scenes().Active();
        if (!s) return Error("no scene is loaded");
        return Print("scene " + s->Name() + " " + std::to_string(s->BuildIndex()));
    }
    if (command == "load") return CmdLoad(args);
    if (command == "frames") return CmdFrames(args);
    if (command == "wait") return CmdWait(args);
    if (command == "call") return CmdCall(args);
    if (command == "get") return CmdGet(args);
    if (command == "set") return CmdSet(args);
    if (command == "settings") return CmdSettings(args);
    if (command == "active") return CmdActive(args);
    if (command == "text") return CmdText(args);
    if (command == "press") return CmdPress(args);
    if (command == "hold") return CmdHold(args);
    if (command == "slider") return CmdSlider(args);
    if (command == "drag") return CmdDrag(args);
    if (command == "release") return CmdRelease(args);
    if (command == "position") return CmdPose(args, false);
    if (command == "rotation") return CmdPose(args, true);
    if (command == "axis") return CmdAxis(args);
    if (command == "key") return CmdKey(args);
    if (command == "events") return CmdEvents();
    if (command == "log") return CmdLog();
    if (command == "ads") return CmdAds();
    if (command == "quit") {
        quit_ = true;
        return;
    }
    // The handler gets this console, so it can answer with the same Print and Error as the
    // built-in commands.
    if (auto it = extra_.find(command); it != extra_.end()) return it->second(*this, args);
    Error("unknown command " + std::string(command));
}

void Console::CmdLoad(std::string_view args) {
    if (args.empty()) return Error("load needs a scene name or build index");
    auto& scenes = engine_.Scenes();
    // A number is tried first, so digits are taken as a build index and never looked up as a scene
    // name. NameOf then checks that the index exists, whichever way it was found.
    std::optional<int> index = ParseInt(args);
    if (!index) index = scenes.IndexOf(args);
    if (!index || !scenes.NameOf(*index)) return Error("unknown scene " + std::string(args));
    // The Up events have to go out before the load is requested, while the scene that holds the
    // pressed controls is still the active one.
    LiftAllFingers();
    scenes.LoadScene(*index);
    // The load applies at the start of the next frame, whose first-frame step runs right after.
    RunFrames(1);
    // Asked for only after the frame has run, since the active scene changes during that frame.
    Scene* s = scenes.Active();
    if (!s) return Error("scene did not load");
    Print("scene " + s->Name() + " " + std::to_string(s->BuildIndex()));
}

void Console::CmdFrames(std::string_view args) {
    auto n = ParseInt(args);
    if (!n || *n < 0) return Error("frames needs a whole number of frames >= 0");
    RunFrames(*n);
    Print("ok");
}

void Console::CmdWait(std::string_view args) {
    auto seconds = ParseFloat(args);
    if (!seconds || *seconds < 0.f) return Error("wait needs seconds >= 0");
    // Whole frames totalling at least the asked time (tolerant of float noise).
    int frames = static_cast<int>(std::ceil(static_cast<double>(*seconds) * 60.0 - 1e-6));
    // Example: 0.1 is stored as the float 0.10000000149, and times 60 that is 6.00000009. Taking
    // 1e-6 off first makes it round up to 6 frames, not 7. A wait of 0.02 s is 1.2 frames and runs
    // 2.
    RunFrames(frames);
    Print("ok");
}

// Everything is checked before the operation runs: the form of the target, the argument, the
// component, the operation, and whether it takes an int. A rejected call therefore changes nothing
// in the game.
void Console::CmdCall(std::string_view args) {
    std::string_view rest;
    std::string_view target = NextWord(args, rest);
    std::string_view member, objectName, typeName, opName;
    if (!SplitInstance(target, member, objectName) || !SplitMember(member, typeName, opName))
        return Error("call needs <Component>.<operation>[@<object>]");
    std::optional<int> argument;
    if (!rest.empty()) {
        argument = ParseInt(rest);
        if (!argument) return Error("call argument must be an int");
    }
    // Operations run only on an active and enabled component, while get and set also reach
    // inactive ones.
    Component* c = FindTarget(typeName, objectName, true);
    if (!c) return;
    const OperationInfo* op = c->GetType().FindOperation(opName);
    if (!op) return Error(std::string(typeName) + " has no operation " + std::string(opName));
    if (op->takesInt && !argument) return Error(std::string(target) + " needs an int argument");
    if (!op->takesInt && argument) return Error(std::string(target) + " takes no argument");
    // An operation without an argument still has an int parameter in its signature; it is passed
    // 0.
    op->call(*c, argument.value_or(0));
    Print("ok");
}

void Console::CmdGet(std::string_view args) {
    std::string_view member, objectName, typeName, fieldName;
    // The arguments are not cut into words here, so the object name after '@' may contain spaces.
    // In call and set the target ends at the first blank.
    if (!SplitInstance(args, member, objectName) || !SplitMember(member, typeName, fieldName))
        return Error("get needs <Component>.<field>[@<object>]");
    Component* c = FindTarget(typeName, objectName, false);
    if (!c) return;
    const FieldInfo* field = c->GetType().FindField(fieldName);
    if (!field) return Error(std::string(typeName) + " has no field " + std::string(fieldName));
    // The reply repeats the request as typed, "@object" included, so a script can match the answer
    // to its question.
    Print(std::string(args) + "=" + FormatField(field->get(*c)));
}

void Console::CmdSet(std::string_view args) {
    std::string_view value;
    std::string_view target = NextWord(args, value);
    std::string_view member, objectName, typeName, fieldName;
    if (!SplitInstance(target, member, objectName) || !SplitMember(member, typeName, fieldName))
        return Error("set needs <Component>.<field>[@<object>] <value>");
    Component* c = FindTarget(typeName, objectName, false);
    if (!c) return;
    const FieldInfo* field = c->GetType().FindField(fieldName);
    if (!field) return Error(std::string(typeName) + " has no field " + std::string(fieldName));
    // The field's declared kind decides how the text is read, so each setter receives exactly the
    // type it stores. Text that does not parse leaves the field as it was.
    switch (field->kind) {
        case FieldKind::Bool:
            if (value == "true" || value == "1")
                field->set(*c, true);
            else if (value == "false" || value == "0")
                field->set(*c, false);
            else
                return Error("expected true or false");
            break;
        case FieldKind::Int: {
            auto v = ParseInt(value);
            if (!v) return Error("expected an int");
            field->set(*c, *v);
            break;
        }
        case FieldKind::Float: {
            auto v = ParseFloat(value);
            if (!v) return Error("expected a number");
            field->set(*c, *v);
            break;
        }
        case FieldKind::String:
            // Takes the rest of the line with its inner spaces; with no value given it stores an
            // empty string. An inline comment is already gone: "Lane #4" arrives as "Lane".
            field->set(*c, std::string(value));
            break;
    }
    Print("ok");
}

void Console::CmdSettings(std::string_view args) {
    std::string_view rest;
    std::string_view verb = NextWord(args, rest);
    Settings& settings = engine_.Settings();
    if (verb == "get") {
        if (rest.empty() || rest.find_first_of(" \t") != std::string_view::npos)
            return Error("settings get needs one key");
        // What a script is shown is in the file: a kill right after loses none of it.
        settings.Flush();
        // The game id is read as text whatever kind the store reports for it. Other keys are text
        // only when their kind is 's', and are read as ints otherwise.
        const bool isText = rest == StoredKey::kGameId || settings.KindOf(rest) == 's';
        return Print(
            std::string(rest) + "=" +
            (isText ? settings.GetStringValue(rest) : std::to_string(settings.GetIntValue(rest))));
    }
    if (verb == "set") {
        std::string_view valueText;
        std::string_view key = NextWord(rest, valueText);
        auto value = ParseInt(valueText);
        if (key.empty() || !value) return Error("settings set needs <key> <int>");
        // A write can fail, and then the store's own error text becomes the reply in place of
        // "ok".
        if (WriteResult r = settings.SetIntValue(key, *value); !r) return Error(r.error);
        return Print("ok");
    }
    if (verb == "set-string") {
        std::string_view text;
        std::string_view key = NextWord(rest, text);
        // Only the key is required: an empty text is a valid value to store.
        if (key.empty()) return Error("settings set-string needs <key> <text>");
        if (WriteResult r = settings.SetStringValue(key, text); !r) return Error(r.error);
        return Print("ok");
    }
    Error("settings needs get, set or set-string");
}

// An inactive object answers "false", while an unknown name is an error, so a script can tell
// hidden from missing.
void Console::CmdActive(std::string_view args) {
    if (args.empty()) return Error("active needs an object name or path");
    SceneObject* o = FindObject(engine_, args);
    if (!o) return Error("no object " + std::string(args));
    Print("active " + std::string(args) + (o->ActiveInHierarchy() ? " true" : " false"));
}

void Console::CmdText(std::string_view args) {
    if (args.empty()) return Error("text needs an object name or path");
    SceneObject* o = FindObject(engine_, args);
    if (!o) return Error("no object " + std::string(args));
    Text* t = o->GetComponent<Text>();
    // Falling back to the children lets a script name a button and read the label below it.
    if (!t) t = o->GetComponentInChildren<Text>(true);
    if (!t) return Error(std::string(args) + " has no text");
    Print("text " + std::string(args) + " " + t->text);
}

void Console::CmdPress(std::string_view args) {
    if (args.empty()) return Error("press needs an object name or path");
    SceneObject* o = FindObject(engine_, args);
    if (!o) return Error("no object " + std::string(args));
    if (!o->ActiveInHierarchy()) return Error(std::string(args) + " is not active");
    // Unlike PressAt, this method does no hit test of its own; it asks only that the object, or
    // what receives events for it, can take a pointer.
    if (!UiSystem::Receiver(o)) return Error(std::string(args) + " takes no pointer events");
    // The scene is fetched before the press, so that EndTraversal closes the same scene without
    // going through the object again after its handlers have run.
    Scene& scene = o->GetScene();
    scene.BeginTraversal();
    engine_.Ui().Press(*o);
    scene.EndTraversal();
    Print("ok");
}

void Console::CmdAxis(std::string_view args) {
    std::string_view valueText;
    std::string_view name = NextWord(args, valueText);
    // A missing value arrives as an empty view, which ParseFloat rejects, so "axis Horizontal" is
    // an error and not a 0.
    auto value = ParseFloat(valueText);
    if (name.empty() || !value) return Error("axis needs <name> <value>");
    engine_.Input().SetAxis(name, *value);
    Print("ok");
}

void Console::CmdKey(std::string_view args) {
    std::string_view state;
    std::string_view name = NextWord(args, state);
    // The state must be exactly one of the two words, so comparing with "down" below is enough to
    // tell them apart.
    if (name.empty() || (state != "down" && state != "up"))
        return Error("key needs <name> down|up");
    engine_.Input().SetKey(name, state == "down");
    Print("ok");
}

// Prints any number of lines and closes with "end", so the reader knows the reply is complete even
// when there was nothing to list. CmdLog and CmdAds keep to the same form.
void Console::CmdEvents() {
    for (const auto& e : engine_.Analytics().TakeNew()) Print("event " + e);
    Print("end");
}

void Console::CmdLog() {
    for (const auto& l : engine_.Log().TakeNew())
        Print(std::string(l.level == Log::Level::Info ? "log info " : "log error ") + l.text);
    Print("end");
}

void Console::CmdAds() {
    for (const auto& r : engine_.Ads().TakeRequests()) Print("ad " + r);
    Print("end");
}

// A null result means the error has already been printed, so callers just return. Printing another
// one would give a single command two replies.
Component* Console::FindTarget(std::string_view typeName, std::string_view objectName,
                               bool mustBeActive) {
    if (objectName.empty()) {
        Component* c = FindComponent(engine_, typeName, mustBeActive);
        if (!c)
            Error(std::string(mustBeActive ? "no active " : "no ") + std::string(typeName) +
                  " in the loaded scene");
        return c;
    }
    Component* c = FindInstance(typeName, objectName);
    // A component that exists but is inactive gets its own message here, whereas the search
    // without an object name reports only that no active one was found.
    if (c && mustBeActive && !c->IsActiveAndEnabled()) {
        Error(std::string(typeName) + " on " + std::string(objectName) + " is not active");
        return nullptr;
    }
    return c;
}

Component* Console::FindInstance(std::string_view typeName, std::string_view objectName) {
    SceneObject* o = FindObject(engine_, objectName);
    if (!o) {
        Error("no object " + std::string(objectName));
        return nullptr;
    }
    Component* c = FindComponentOn(*o, typeName);
    if (!c) Error("no " + std::string(typeName) + " on " + std::string(objectName));
    return c;
}

// ---------------- pointers held by scripts ----------------
//
// Each held pointer is a finger of its own (ids from kFirstPointer, clear of the mouse's), pressed
// where the control is drawn and hit-tested like any touch: a control hidden under another one
// cannot be held. Its events go out at once, so the next command already sees their effect.

SceneObject* Console::PointerTarget(std::string_view name, std::string_view command) {
    // As with FindTarget, null means the error is already out. A returned object is active in the
    // hierarchy, but may still be covered or take no events; PressAt checks that.
    if (name.empty()) {
        Error(std::string(command) + " needs an object name or path");
        return nullptr;
    }
    SceneObject* o = FindObject(engine_, name);
    if (!o) {
        Error("no object " + std::string(name));
        return nullptr;
    }
    if (!o->ActiveInHierarchy()) {
        Error(std::string(name) + " is not active");
        return nullptr;
    }
    return o;
}

Console::HeldPointer* Console::Held(const SceneObject& object) {
    // Fingers whose object has been destroyed are dropped before the search. This can shift the
    // vector, so a pointer returned earlier must not be used after another call to Held or any
    // other change to held_.
    std::erase_if(held_, [](const HeldPointer& p) { return !p.object; });
    for (HeldPointer& p : held_)
        if (p.object.Get() == &object) return &p;
    return nullptr;
}

// The scene pointer is kept across the dispatch, so Begin and End are paired on the same scene
// even if a handler changes which one is active.
void Console::SendPointer(UiSystem::PointerAction action, Vector2 at, int pointerId) {
    Scene* scene = engine_.Scenes().Active();
    if (scene) scene->BeginTraversal();
    engine_.Ui().QueuePointer(action, at, pointerId);
    engine_.Ui().Dispatch();
    if (scene) scene->EndTraversal();
}

// On success the new finger is the last entry of held_, which CmdSlider and CmdDrag rely on. On
// failure the error is already printed and held_ is unchanged.
bool Console::PressAt(SceneObject& object, std::string_view name, Vector2 at) {
    SceneObject* own = UiSystem::Receiver(&object);
    if (!own || !object.GetComponent<UiRect>()) {
        Error(std::string(name) + " takes no pointer events");
        return false;
    }
    SceneObject* hit = engine_.Ui().HitTest(at);
    // Receivers are compared, not the objects themselves: the topmost thing at that point may be a
    // label inside the button, and it counts as the button when both lead to the same receiver.
    if (UiSystem::Receiver(hit) != own) {
        Error(std::string(name) + " is covered by " + (hit ? hit->Name() : std::string("nothing")));
        return false;
    }
    const int id = nextPointer_++;
    // Recorded before the Down event goes out, because that event is dispatched at once and its
    // handlers run inside SendPointer.
    held_.push_back({Ref<SceneObject>(object), id, at, at});
    SendPointer(UiSystem::PointerAction::Down, at, id);
    return true;
}

namespace {
// Midpoint of the drawn box: corners (100, 40) and (300, 80) give (200, 60). An object without a
// UiRect gives the origin, but PressAt turns such an object down before using the point.
Vector2 Centre(const SceneObject& o) {
    const auto* rect = o.GetComponent<UiRect>();
    if (!rect) return {};
    const UiRect::Box box = rect->ScreenBox();
    return (box.min + box.max) * 0.5f;
}
}  // namespace

void Console::CmdHold(std::string_view args) {
    SceneObject* o = PointerTarget(args, "hold");
    if (!o) return;
    // One finger per object: a second press would leave two entries for it, and release looks up
    // just one.
    if (Held(*o)) return Error(std::string(args) + " is already held");
    if (PressAt(*o, args, Centre(*o))) Print("ok");
}

void Console::CmdSlider(std::string_view args) {
    std::string_view valueText;
    std::string_view name = NextWord(args, valueText);
    auto value = ParseFloat(valueText);
    if (name.empty() || !value) return Error("slider needs <object> <value>");
    SceneObject* o = PointerTarget(name, "slider");
    if (!o) return;
    auto* slider = o->GetComponent<Slider>();
    if (!slider) return Error(std::string(name) + " has no slider");
    // The two ends may be stored in either order; a slider running from 10 to 0 still accepts 0 to
    // 10.
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    if (*value < lo || *value > hi)
        return Error("slider value must be within " + FormatFloat(lo) + " to " + FormatFloat(hi));
    HeldPointer* held = Held(*o);
    if (!held) {
        // The finger lands on the handle, where the value already is, then slides.
        Vector2 at = slider->PointOf(slider->value);
        const UiRect::Box box =
            o->GetComponent<UiRect>() ? o->GetComponent<UiRect>()->ScreenBox() : UiRect::Box{};
        // At an end of its range the handle's point can lie on the far edge of the box, so the
        // finger is kept half a pixel inside: in a box from 100 to 300, a point at 300 becomes
        // 299.5. The inner max keeps the upper bound from falling below the lower one in a box
        // narrower than that, as std::clamp requires.
        at.x = std::clamp(at.x, box.min.x, std::max(box.min.x, box.max.x - 0.5f));
        at.y = std::clamp(at.y, box.min.y, std::max(box.min.y, box.max.y - 0.5f));
        if (!PressAt(*o, name, at)) return;
        held = &held_.back();
    }
    // The move goes to the exact point for the value, without the clamp. It is stored first, so
    // that a later release lifts the finger from where it really is.
    held->at = slider->PointOf(*value);
    SendPointer(UiSystem::PointerAction::Move, held->at, held->pointerId);
    Print("ok");
}

void Console::CmdDrag(std::string_view args) {
    std::string_view rest, dyText;
    std::string_view name = NextWord(args, rest);
    // For "drag Stick 30 -40" the name is "Stick", dx is 30 and dy takes all that remains, "-40";
    // a further word would make dy fail to parse.
    std::string_view dxText = NextWord(rest, dyText);
    auto dx = ParseFloat(dxText);
    auto dy = ParseFloat(dyText);
    if (name.empty() || !dx || !dy) return Error("drag needs <object> <dx> <dy>");
    SceneObject* o = PointerTarget(name, "drag");
    if (!o) return;
    HeldPointer* held = Held(*o);
    if (!held) {
        if (!PressAt(*o, name, Centre(*o))) return;
        held = &held_.back();
    }
    // Offsets count from where the finger first landed, so drags in a row move one finger.
    held->at = held->pressedAt + Vector2{*dx, *dy};
    // With a finger that landed at (200, 60), "drag Stick 30 0" moves it to (230, 60), and a
    // following "drag Stick 0 10" moves it to (200, 70), not (230, 70).
    SendPointer(UiSystem::PointerAction::Move, held->at, held->pointerId);
    Print("ok");
}

void Console::LiftAllFingers() {
    // The screen they were held on goes away: nothing may stay pressed into the next one.
    const std::vector<HeldPointer> fingers = std::move(held_);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    // The list is thus empty before the first Up event reaches a handler.
    held_.clear();
    for (const HeldPointer& p : fingers)
        SendPointer(UiSystem::PointerAction::Up, p.at, p.pointerId);
}

void Console::CmdRelease(std::string_view args) {
    if (args.empty()) return Error("release needs an object name or path");
    // Looks the object up directly and not through PointerTarget, so a control that became
    // inactive while held can still be released.
    SceneObject* o = FindObject(engine_, args);
    if (!o) return Error("no object " + std::string(args));
    HeldPointer* held = Held(*o);
    if (!held) return Error(std::string(args) + " is not held");
    // Copied because the erase on the next line invalidates `held`, while the position and id are
    // still needed for the Up event.
    const HeldPointer lifted = *held;
    std::erase_if(held_, [&](const HeldPointer& p) { return p.pointerId == lifted.pointerId; });
    SendPointer(UiSystem::PointerAction::Up, lifted.at, lifted.pointerId);
    Print("ok");
}

void Console::CmdPose(std::string_view args, bool rotation) {
    const char* what = rotation ? "rotation" : "position";
    if (args.empty()) return Error(std::string(what) + " needs an object name or path");
    SceneObject* o = FindObject(engine_, args);
    if (!o) return Error("no object " + std::string(args));
    const Transform& t = o->transform();
    // Rotation is given as Euler angles, so both forms print three numbers, as in "position Car
    // 1.5 0 -3". The object may be inactive.
    const Vector3 v = rotation ? t.rotation().EulerAngles() : t.position();
    // + 0 turns a negative zero into a plain one.
    Print(std::string(what) + " " + std::string(args) + " " + FormatFloat(v.x + 0.f) + " " +
          FormatFloat(v.y + 0.f) + " " + FormatFloat(v.z + 0.f));
}

}  // namespace patrol
