/*
 * Checks the name-based type tables that components register: class names and base chains,
 * callable operations, readable and writable fields, and lookup of components on an object. Small
 * component classes fill the tables through the definition macro, and their operations append to a
 * shared call log, which shows which implementation ran. The fixture clears that log and places
 * one Derived on an object, and most tests query it through Derived's table. The last test builds
 * its own objects to compare lookups for classes with and without a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Shared by all operations below and outliving each test, so it has to be cleared before a call
// whose effect is being checked.
std::vector<std::string> gCalls;

// Shared is registered again by Derived while Only is not, which gives one operation that is
// overridden by name and one that must be found by walking up to the base.
class Base : public Component {
    PATROL_COMPONENT(Base)
    int count = 0;
    void Shared() { gCalls.push_back("Base.Shared"); }
    void Only() { gCalls.push_back("Base.Only"); }
};
PATROL_DEFINE_COMPONENT(Base, Component) {
    b.Op("Shared", &Base::Shared).Op("Only", &Base::Only).Field("count", &Base::count);
    // Invokes feeds DelayedCallNames, a list separate from the operations; Shared is an operation
    // here but does not appear in that list.
    b.Invokes("Only");
}

class Derived : public Base {
    PATROL_COMPONENT(Derived)
    bool flag = false;
    float speed = 1.5f;
    std::string label = "start";
    // Hides the base's method and is not virtual, so a call by name reaches this version through
    // Derived's own table entry, not through virtual dispatch.
    void Shared() { gCalls.push_back("Derived.Shared"); }
    void Level(int n) { gCalls.push_back("Derived.Level " + std::to_string(n)); }
    void Toggle(bool on) { gCalls.push_back(on ? "Derived.Toggle on" : "Derived.Toggle off"); }
};
PATROL_DEFINE_COMPONENT(Derived, Base) {
    b.Op("Shared", &Derived::Shared)
        .Op("Level", &Derived::Level)
        .Op("Toggle", &Derived::Toggle)
        .Field("flag", &Derived::flag)
        .Field("speed", &Derived::speed)
        .Field("label", &Derived::label)
        .Invokes("Level");
}

// Classes that keep no table of their own: one below a class that does, and one straight on
// Component. A lookup by their class must still tell them apart from their bases.
class Unlisted : public Derived {};
class Plain : public Component {};

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class TypeInfoTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gCalls.clear();
        LoadScene([this](Scene& s) { derived = &s.CreateObject("o").AddComponent<Derived>(); });
    }
    Derived* derived = nullptr;
};

TEST_F(TypeInfoTest, ClassNamesAndTheirBaseChain) {
    const TypeInfo& t = Derived::StaticType();
    EXPECT_EQ(t.Name(), "Derived");
    ASSERT_NE(t.Base(), nullptr);
    EXPECT_EQ(t.Base()->Name(), "Base");
    // Compared by address: a class has a single TypeInfo object, reached both from an instance and
    // from the class.
    EXPECT_EQ(&derived->GetType(), &t) << "the dynamic type, not the static one";
    for (const char* name : {"Derived", "Base", "Component"}) EXPECT_TRUE(t.IsA(name)) << name;
    EXPECT_FALSE(t.IsA("Transform"));
    EXPECT_FALSE(Base::StaticType().IsA("Derived"));
}

TEST_F(TypeInfoTest, OperationsResolveThroughBasesAndTheNearestWins) {
    struct Case {
        const char* operation;
        std::optional<int> argument;
        bool found;
        const char* call;  // what ran; empty when nothing did
    };
    // Level without an argument receives 0, and Toggle turns any non-zero number into true, hence
    // 2 gives "on".
    const Case cases[] = {
        {"Shared", std::nullopt, true, "Derived.Shared"},
        {"Only", std::nullopt, true, "Base.Only"},
        {"Level", 7, true, "Derived.Level 7"},
        {"Level", std::nullopt, true, "Derived.Level 0"},
        {"Toggle", 2, true, "Derived.Toggle on"},
        {"Toggle", 0, true, "Derived.Toggle off"},
        {"Missing", std::nullopt, false, ""},
        {"shared", std::nullopt, false, ""},  // names are exact
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation);
        gCalls.clear();
        EXPECT_EQ(derived->CallOperation(k.operation, k.argument), k.found);
        if (k.found) {
            // Comparing the whole log shows that the nearest operation ran alone: for "Shared" a
            // further "Base.Shared" entry would fail the check.
            EXPECT_EQ(gCalls, (std::vector<std::string>{k.call}));
        } else {
            EXPECT_TRUE(gCalls.empty());
        }
    }
    const TypeInfo& t = Derived::StaticType();
    EXPECT_FALSE(t.FindOperation("Shared")->takesInt);
    EXPECT_TRUE(t.FindOperation("Level")->takesInt);
    EXPECT_TRUE(t.FindOperation("Toggle")->takesInt) << "a flag is bound like an int";
}

TEST_F(TypeInfoTest, FieldsReadAndWriteByKind) {
    const TypeInfo& t = Derived::StaticType();
    struct Case {
        const char* field;
        FieldKind kind;
        FieldValue before;
        FieldValue after;
    };
    // The before values are the members' initialisers, so changing a default in Base or Derived
    // means changing its row here.
    const Case cases[] = {
        {"flag", FieldKind::Bool, false, true},
        {"speed", FieldKind::Float, 1.5f, -2.25f},
        {"label", FieldKind::String, std::string("start"), std::string("end")},
        {"count", FieldKind::Int, 0, 42},  // the base's field
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        const FieldInfo* f = t.FindField(k.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, k.kind);
        EXPECT_EQ(f->get(*derived), k.before);
        f->set(*derived, k.after);
        EXPECT_EQ(f->get(*derived), k.after);
    }
    // Reads the member directly, since get and set could agree with each other without touching
    // the object. It also shows that the base's entry works on a Derived instance.
    EXPECT_EQ(derived->count, 42);
    EXPECT_EQ(t.FindField("Missing"), nullptr);
    EXPECT_EQ(Base::StaticType().FindField("speed"), nullptr) << "a base knows nothing below it";
}

TEST_F(TypeInfoTest, NameListsIncludeTheBases) {
    const TypeInfo& t = Derived::StaticType();
    const auto ops = t.OperationNames();
    // These lists are searched, so their order is free, whereas the delayed call lists below are
    // compared whole and must keep exactly this order without duplicates.
    for (const char* name : {"Shared", "Only", "Level", "Toggle"}) EXPECT_TRUE(Has(ops, name));
    const auto fields = t.FieldNames();
    for (const char* name : {"flag", "speed", "label", "count"}) EXPECT_TRUE(Has(fields, name));
    EXPECT_EQ(t.DelayedCallNames(), (std::vector<std::string>{"Level", "Only"}));
    EXPECT_EQ(Base::StaticType().DelayedCallNames(), (std::vector<std::string>{"Only"}));
}

TEST_F(TypeInfoTest, ObjectsFindTheirComponentsByClassName) {
    SceneObject& o = derived->Owner();
    EXPECT_EQ(o.GetComponentByTypeName("Derived"), derived);
    // One component answers to both names, so a lookup by a base's name may return an object of a
    // class below it.
    EXPECT_EQ(o.GetComponentByTypeName("Base"), derived) << "found by a base's name too";
    EXPECT_EQ(o.GetComponentByTypeName("Missing"), nullptr);
}

// Lookups by class go by the type tables where a class keeps one: each row is the components an
// object holds, the class asked for and which of them (by position) answers, or none.
TEST_F(TypeInfoTest, ObjectsFindTheirComponentsByClassAndBases) {
    enum Kind { kBase, kDerived, kUnlisted, kPlain };
    struct Row {
        const char* name;
        std::vector<Kind> held;
        int base, derived, unlisted, plain;  // index of the answer, -1: none
    };
    // Take the row holding Derived then Unlisted: Base and Derived are both answered by position
    // 0, the first that fits, while Unlisted must skip that one and give position 1. A lookup
    // relying on the inherited table alone would confuse the two.
    const Row rows[] = {
        {"a base only", {kBase}, 0, -1, -1, -1},
        {"a derived one answers for its base", {kDerived}, 0, 0, -1, -1},
        {"the first in order wins", {kBase, kDerived}, 0, 1, -1, -1},
        {"an untabled class below a tabled one", {kUnlisted}, 0, 0, 0, -1},
        {"a tabled one is not the untabled class", {kDerived, kUnlisted}, 0, 0, 1, -1},
        {"an untabled class on Component", {kPlain, kBase}, 1, -1, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled in the order of attachment, so a position in this list is the index the row's
        // columns refer to. A row needs at least one component, because the owner is taken from
        // the front.
        std::vector<Component*> held;
        LoadScene([&](Scene& s) {
            SceneObject& o = s.CreateObject("o");
            for (Kind k : row.held) {
                Component* c = nullptr;
                if (k == kBase) c = &o.AddComponent<Base>();
                if (k == kDerived) c = &o.AddComponent<Derived>();
                if (k == kUnlisted) c = &o.AddComponent<Unlisted>();
                if (k == kPlain) c = &o.AddComponent<Plain>();
                held.push_back(c);
            }
        });
        const SceneObject& o = held.front()->Owner();
        // Turns a column into the expected pointer, with -1 becoming null.
        auto at = [&](int i) { return i < 0 ? nullptr : held[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(o.GetComponent<Base>(), at(row.base));
        EXPECT_EQ(o.GetComponent<Derived>(), at(row.derived));
        EXPECT_EQ(o.GetComponent<Unlisted>(), at(row.unlisted));
        EXPECT_EQ(o.GetComponent<Plain>(), at(row.plain));
        // Component is the base of them all, so the first one attached answers, tabled or not.
        EXPECT_EQ(o.GetComponent<Component>(), held.front());
        // The expected count comes from dynamic_cast, which needs no table, and so is independent
        // of the lookup under test. Base and Derived together give 2; Plain and Base give 1.
        EXPECT_EQ(o.GetComponents<Base>().size(),
                  static_cast<std::size_t>(std::count_if(held.begin(), held.end(), [](auto* c) {
                      return dynamic_cast<Base*>(c) != nullptr;
                  })));
    }
}

}  // namespace
}  // namespace patrol
