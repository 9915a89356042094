#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace patrol {

class Component;

enum class FieldKind { Bool, Int, Float, String };
using FieldValue = std::variant<bool, int, float, std::string>;

// A named public operation: no argument, or one int (a mode, a level, a scene index).
struct OperationInfo {
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct FieldInfo {
    FieldKind kind = FieldKind::Int;
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;
};

// The one table per component class: its name, its named operations and simple fields. Button
// bindings, delayed calls, messages, tween completions and the console all resolve through it.
class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsA(std::string_view typeName) const;

    // Searches this class, then its bases.
    const OperationInfo* FindOperation(std::string_view name) const;
    const FieldInfo* FindField(std::string_view name) const;

    std::vector<std::string> OperationNames() const;
    std::vector<std::string> FieldNames() const;
    // Operations this class calls on itself by name later: delayed calls and tween
    // completions, with those of its bases. Each must name one of its operations.
    std::vector<std::string> DelayedCallNames() const;

    void AddOperation(std::string name, OperationInfo op) { ops_[std::move(name)] = std::move(op); }
    void AddField(std::string name, FieldInfo field) {
        fields_[std::move(name)] = std::move(field);
    }
    void AddDelayedCall(std::string name) { delayedCalls_.push_back(std::move(name)); }

private:
    std::string name_;
    const TypeInfo* base_;
    std::map<std::string, OperationInfo, std::less<>> ops_;
    std::map<std::string, FieldInfo, std::less<>> fields_;
    std::vector<std::string> delayedCalls_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Names are taken by value and moved (clang-tidy 14 misses the moves in a class template).
    // NOLINTBEGIN(performance-unnecessary-value-param)
    TypeBuilder& Op(std::string name, void (T::*fn)()) {
        info_.AddOperation(std::move(name),
                           {false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(int)) {
        info_.AddOperation(std::move(name),
                           {true, [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); }});
        return *this;
    }
    // A flag operation, bound like an int one: any non-zero argument is true.
    TypeBuilder& Op(std::string name, void (T::*fn)(bool)) {
        info_.AddOperation(std::move(name),
                           {true, [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v != 0); }});
        return *this;
    }
    // Declares a name this class passes to Invoke, InvokeRepeating or a tween completion, so
    // that a check of every scene can prove it resolves.
    TypeBuilder& Invokes(std::string name) {
        info_.AddDelayedCall(std::move(name));
        return *this;
    }
    // NOLINTEND(performance-unnecessary-value-param)

    // T's table, built on the first call. Out of line, so that T::StaticType(), asked at every
    // type check, is only its guard test and a load.
    [[gnu::noinline]] static const TypeInfo& Table(const char* name, const TypeInfo& base) {
        static const TypeInfo info = [&] {
            TypeInfo built(name, &base);
            TypeBuilder builder(built);
            T::Describe(builder);
            return built;
        }();
        return info;
    }

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo field;
        field.kind = KindOf<F>();
        field.get = [member](const Component& c) -> FieldValue {
            return static_cast<const T&>(c).*member;
        };
        field.set = [member](Component& c, const FieldValue& v) {
            static_cast<T&>(c).*member = std::get<F>(v);
        };
        info_.AddField(std::move(name), std::move(field));
        return *this;
    }

    // A field read and written through the class's own functions (a property whose setter does
    // more than store, or one part of a vector).
    template <class F>
    TypeBuilder& Property(std::string name, F (*get)(const T&), void (*set)(T&, F)) {
        FieldInfo field;
        field.kind = KindOf<F>();
        field.get = [get](const Component& c) -> FieldValue {
            return get(static_cast<const T&>(c));
        };
        field.set = [set](Component& c, const FieldValue& v) {
            set(static_cast<T&>(c), std::get<F>(v));
        };
        info_.AddField(std::move(name), std::move(field));
        return *this;
    }

private:
    template <class F>
    static constexpr FieldKind KindOf() {
        if constexpr (std::is_same_v<F, bool>)
            return FieldKind::Bool;
        else if constexpr (std::is_same_v<F, int>)
            return FieldKind::Int;
        else if constexpr (std::is_same_v<F, float>)
            return FieldKind::Float;
        else {
            static_assert(std::is_same_v<F, std::string>, "fields are bool, int, float or string");
            return FieldKind::String;
        }
    }
    TypeInfo& info_;
};

}  // namespace patrol

// In the class body: declares the type table of a component class.
#define PATROL_COMPONENT(Type)                            \
public:                                                   \
    using TypeTableOwner = Type;                          \
    static const ::patrol::TypeInfo& StaticType();        \
    const ::patrol::TypeInfo& GetType() const override {  \
        return StaticType();                              \
    }                                                     \
                                                          \
private:                                                  \
    friend class ::patrol::TypeBuilder<Type>;             \
    static void Describe(::patrol::TypeBuilder<Type>& b); \
                                                          \
public:

// In the .cpp: defines the table; the body that follows fills it through `b`.
#define PATROL_DEFINE_COMPONENT(Type, BaseType)                                \
    const ::patrol::TypeInfo& Type::StaticType() {                             \
        static const ::patrol::TypeInfo& info =                                \
            ::patrol::TypeBuilder<Type>::Table(#Type, BaseType::StaticType()); \
        return info;                                                           \
    }                                                                          \
    void Type::Describe([[maybe_unused]] ::patrol::TypeBuilder<Type>& b)
