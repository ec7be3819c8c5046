#pragma once
// DataBinder: a scene component that copies a provider's data into members of other objects (a
// text's "text", an image's "sprite", a method taking one value) by name.
//
// Wiring (serialised): `provider` (an object implementing IDataProvider), `flag` (the mask of the
// provider's filters this binder answers; 1, the provider's first filter, by default), `targets`
// (each a path of member names walked from the provider's data, a converter, and the target member
// on a target object) and `bindOnEnable`.
//
// Life:
// - Awake runs Init(): the old subscription (if any) is dropped; every target resolves its member on
//   the target object's run-time type and builds its chain from the provider's GetDataType() along
//   its path (without a provider, the chains stay empty); then the binder subscribes to the
//   provider. Members are resolved here once, never per change: changing `provider` or `targets`
//   later needs another Init().
// - OnEnable runs Bind() when `bindOnEnable` is set. A disabled binder stays subscribed and keeps
//   writing (the main screen rebinds inactive views on a world switch).
// - On a change (provider, flags, data): the binder re-reads GetData() from its provider (the
//   event's own data is not used) and, when flags & flag is not 0, writes every target in order.
// - OnDestroy removes the subscription.
//
// Writing one target: value = the chain read from the data; converted = the target's converter
// applied with its own type; the converted value is written into the target member (a field, a
// property, or a method called with the one value). The converter is the only conversion: the
// member must take exactly the converted value's type. A target that fails (wrong type, a throwing
// setter or method, a destroyed target object) is logged as an error with the binder as context,
// naming its scene object and the member, and the remaining targets are still written: a mis-wired
// widget never breaks the model's event chain that raised the change.
//
// Member resolution (Wrapper::Init(type, name)) on a registered class: a field of that name, else a
// property, else a method, static or instance, any access (a class's own members first, then
// inherited public and protected ones). Methods of the same name with different parameters are
// ambiguous: the engine error log "{type} / {name} / {error}" is written and no method is taken.
// Reference types (T*, Ref<T>) resolve on the class they point at (see BindableObjects). Members
// of type Engine::Any take any value (it is boxed as it stands, the language's "object").
//
// Chains: a path name that resolves to nothing ends the chain there (["A", "Missing", "B"] reads
// A); an empty chain reads the data itself; a none (empty value, null or absent reference) met on
// the way reads as none, and none is what gets converted and written.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/DataConverter.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"

class DataBinder : public Engine::Behaviour {
    ENGINE_REFLECTION_FRIEND;

public:
    static constexpr std::int32_t FlagAll = 0xFFFF;
    static constexpr std::int32_t FlagNone = 0;

    // One resolved member of a type: at most one of the three is present.
    class Wrapper {
    public:
        const Engine::MemberInfo* propertyInfo = nullptr;
        const Engine::MemberInfo* fieldInfo = nullptr;
        const Engine::MemberInfo* methodInfo = nullptr;
        std::string member;

        // Resolves `name` on `type`; returns the member's value type (none when nothing resolved or
        // the method returns nothing).
        std::optional<std::type_index> Init(std::optional<std::type_index> type, const std::string& name);

        Engine::Any GetValue(const Engine::Any& object) const;
        void SetValue(const Engine::Any& object, const Engine::Any& value) const;
        // Calls a resolved method with no argument, else does nothing.
        void Invoke(const Engine::Any& object) const;

        bool IsValid() const { return Resolved() != nullptr; }
        bool IsStatic() const { return isStatic; }
        std::optional<std::type_index> ReturnType() const;
        // "Member Name: {name}\n Member: {resolved name} ({value type}) ({kind})".
        std::string ToString() const;

    private:
        const Engine::MemberInfo* Resolved() const;
        bool isStatic = false;
    };

    // The members walked along a path, in path order.
    class WrapperChain {
    public:
        std::vector<Wrapper> wrappers;

        void Init(std::optional<std::type_index> type, const std::vector<std::string>& path);
        Engine::Any GetValue(const Engine::Any& object) const;
    };

    // A member of a target object named in the scene.
    class Member {
    public:
        Member() = default;
        Member(Engine::Ref<Engine::Object> target, std::string member)
            : target(std::move(target)), member(std::move(member)) {}
        virtual ~Member() = default;
        Member(const Member&) = default;
        Member& operator=(const Member&) = default;

        Engine::Ref<Engine::Object> target;
        std::string member;
        Wrapper wrapper;

        // "Target: {target}\n{wrapper})".
        virtual std::string ToString() const;
        // Resolves `member` on TargetType().
        virtual void Init();
        // The object whose member is read and written: `target` (none when absent).
        virtual Engine::Any Target() const;
        // The run-time type of `target`, none when absent.
        virtual std::optional<std::type_index> TargetType() const;
        virtual bool IsValid() const;

        Engine::Any GetValue() const;
        void SetValue(const Engine::Any& value) const;
        // The same target and a copy of the name, unresolved.
        Member Clone() const { return Member(target, member); }
    };

    // A member of the data of a provider: `target` seen as an IDataProvider.
    class ProviderMember : public Member {
    public:
        using Member::Member;

        Engine::Any Target() const override;
        std::optional<std::type_index> TargetType() const override;

        IDataProvider* DataProvider() const;
        // Resolves the member, then gives its value type.
        std::optional<std::type_index> MemberType();
    };

    class BindingTarget {
    public:
        std::vector<std::string> paths;
        Member target;
        DataConverter converter;
        WrapperChain chain;

        void Init(std::optional<std::type_index> type);
        // Reads the chain from data, converts, writes the target (exceptions reach the caller).
        void Bind(const Engine::Any& data) const;

    private:
        // The last converted value, kept so that a text rebuilt on every change refills one string.
        // A copy of the target starts without one.
        struct Converted {
            Engine::Any value;
            bool busy = false;

            Converted() = default;
            Converted(const Converted&) {}
            Converted& operator=(const Converted&) { return *this; }
        };
        mutable Converted converted_;
    };

    DataBinder();
    DataBinder(const DataBinder& other);
    ~DataBinder() override;

    std::string description;
    bool bindOnEnable = false;
    std::int32_t flag = 1;
    Engine::Ref<Engine::Object> provider;
    std::vector<BindingTarget> targets;

    // `provider` as a provider at the last Init(), or null (also once it is destroyed).
    IDataProvider* dataProvider() const { return dataProvider_.Get(); }

    void Init();
    void Bind();
    void Bind(std::int32_t flags, const Engine::Any& data);
    void Bind(const Engine::Any& data);
    void OnDataChanged(IDataProvider* source, std::int32_t flags, const Engine::Any& data);
    // For the editor: the provider's data type, none without a provider.
    std::optional<std::type_index> ProviderDataType() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BindAll(const Engine::Any& data);
    DataChangedHandler Handler();

    Engine::Ref<IDataProvider> dataProvider_;
};
