/*
 * Resolves member names through reflection once, then uses the stored handles to move a provider's
 * data into target members. Init walks the paths over types alone; Bind later walks the same
 * handles over real values, converts the result and writes it. Init therefore has to run before a
 * Bind can write anything, and again after the wiring changes. Direct calls and provider events
 * both end in BindAll, which holds the error handling for the whole write path.
 */
#include "foundation/binding/DataBinder.h"

#include <exception>

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/BindingAttributes.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace {

using Engine::Any;
using Engine::MemberInfo;

// Null is an accepted answer: Wrapper::Init then skips its lookups and the wrapper stays invalid.
const Engine::ClassInfo* ClassOf(std::optional<std::type_index> type) {
    if (!type) return nullptr;
    return Engine::Reflection::Find(BindableObjects::ObjectType(*type));
}

// The one method called `name`, or null with the error logged when several of that name take
// different parameters. A method overridden further down the chain is registered again by the
// derived class with the same parameter: that is one method, the most derived first.
const MemberInfo* FindMethod(const Engine::ClassInfo& info, const std::string& name) {
    const MemberInfo* first = nullptr;
    for (const MemberInfo* candidate : info.Methods()) {
        if (candidate->Name() != name) continue;
        if (!first) {
            first = candidate;
        } else if (candidate->ParameterType() != first->ParameterType()) {
            Engine::Log::Error(Engine::Format("{0} / {1} / {2}", info.FullName(), name,
                                              "more than one method of that name takes different parameters"));
            // Null rather than the first match: the wrapper stays invalid, so a chain ends at this
            // name and a write through it does nothing.
            return nullptr;
        }
    }
    return first;
}

// A member declared as Engine::Any stands for "any object": the value goes in boxed as it is.
// Any other member takes the value itself, without a copy.
template <class Write>
void WithArgument(std::optional<std::type_index> memberType, const Any& value, Write write) {
    // An int 5 meant for such a member becomes an Any that holds an Any that holds 5. The box
    // lives on this stack frame, so write has to finish with the reference before it returns.
    if (memberType && *memberType == typeid(Any)) {
        Any boxed;
        boxed.Emplace<Any>(value);
        write(static_cast<const Any&>(boxed));
        return;
    }
    write(value);
}

// Null references read as none, so that a chain stops at them as at an empty value.
Any Normalised(Any value) {
    if (BindableObjects::IsNone(value)) return Any();
    return value;
}

std::string KindText(const MemberInfo* member) {
    if (!member) return {};
    switch (member->Kind()) {
        case Engine::MemberKind::Field:
            return "Field";
        case Engine::MemberKind::Property:
            return "Property";
        case Engine::MemberKind::Method:
            return "Method";
    }
    return {};
}

}  // namespace

// ---- Wrapper ----

std::optional<std::type_index> DataBinder::Wrapper::Init(std::optional<std::type_index> type,
                                                         const std::string& name) {
    // The old handles go first, because an Init on another type could otherwise leave a member of
    // the former class behind, and Resolved() would still return it. The lookups below each run
    // only after the earlier ones missed, which keeps at most one handle set.
    propertyInfo = nullptr;
    fieldInfo = nullptr;
    methodInfo = nullptr;
    isStatic = false;
    member = name;
    const Engine::ClassInfo* info = ClassOf(type);
    if (info && !name.empty()) {
        fieldInfo = info->FindField(name);
        if (!fieldInfo) propertyInfo = info->FindProperty(name);
        if (!fieldInfo && !propertyInfo) methodInfo = FindMethod(*info, name);
    }
    if (const MemberInfo* resolved = Resolved()) isStatic = resolved->IsStatic();
    // None has two meanings here: the name did not resolve, or it is a method that returns
    // nothing. Callers that must tell them apart ask IsValid().
    return ReturnType();
}

// Uses the same precedence as Init: field, property, method.
const MemberInfo* DataBinder::Wrapper::Resolved() const {
    if (fieldInfo) return fieldInfo;
    if (propertyInfo) return propertyInfo;
    return methodInfo;
}

std::optional<std::type_index> DataBinder::Wrapper::ReturnType() const {
    const MemberInfo* resolved = Resolved();
    if (!resolved || resolved->ValueType() == typeid(void)) return std::nullopt;
    return resolved->ValueType();
}

Any DataBinder::Wrapper::GetValue(const Any& object) const {
    const MemberInfo* resolved = Resolved();
    if (!resolved) return Any();
    // A static member needs no object, so it is still read when the object is none.
    if (BindableObjects::IsNone(object) && !resolved->IsStatic()) return Any();
    const Engine::InstancePtr instance = BindableObjects::InstanceOf(object);
    // Reading a method means calling it without an argument, so a chain may run code on every
    // bind.
    if (methodInfo) return Normalised(methodInfo->Invoke(instance));
    return Normalised(resolved->GetValue(instance));
}

// Unlike GetValue, this does not test for an absent object: the instance goes to the member as it
// is, and an exception raised there travels up to BindAll. An unresolved wrapper writes nothing.
void DataBinder::Wrapper::SetValue(const Any& object, const Any& value) const {
    const Engine::InstancePtr instance = BindableObjects::InstanceOf(object);
    if (fieldInfo) {
        WithArgument(fieldInfo->ValueType(), value, [&](const Any& argument) { fieldInfo->SetValue(instance, argument); });
    } else if (propertyInfo) {
        WithArgument(propertyInfo->ValueType(), value,
                     [&](const Any& argument) { propertyInfo->SetValue(instance, argument); });
    } else if (methodInfo) {
        // The value is passed as the method's one argument, and whatever the method returns is
        // dropped.
        WithArgument(methodInfo->ParameterType(), value,
                     [&](const Any& argument) { methodInfo->Invoke(instance, argument); });
    }
}

void DataBinder::Wrapper::Invoke(const Any& object) const {
    if (methodInfo) methodInfo->Invoke(BindableObjects::InstanceOf(object));
}

std::string DataBinder::Wrapper::ToString() const {
    const MemberInfo* resolved = Resolved();
    return Engine::Format("Member Name: {0}\n Member: {1} ({2}) ({3})", member,
                          resolved ? resolved->Name() : std::string(),
                          resolved ? resolved->ValueTypeName() : std::string(), KindText(resolved));
}

// ---- WrapperChain ----

void DataBinder::WrapperChain::Init(std::optional<std::type_index> type, const std::vector<std::string>& path) {
    // Each member's declared value type is the type in which the next name is looked up. For ["A",
    // "B"] on T, A is sought in T and B in the value type of A, so a member that exists only on a
    // more derived run-time class is not found.
    wrappers.clear();
    for (const std::string& name : path) {
        Wrapper wrapper;
        std::optional<std::type_index> next = wrapper.Init(type, name);
        // Later names are dropped too, since a failed lookup gives no type to resolve them on. The
        // wrapper is stored only after this test, so the chain holds valid wrappers only.
        if (!wrapper.IsValid()) break;
        wrappers.push_back(std::move(wrapper));
        type = next;
    }
}

Any DataBinder::WrapperChain::GetValue(const Any& object) const {
    Any current = object;
    for (const Wrapper& wrapper : wrappers) {
        current = wrapper.GetValue(current);
        // Without this stop, a static member further along the path would still be read and give a
        // value for a broken chain.
        if (!current.HasValue()) return Any();
    }
    return current;
}

// ---- Member ----

std::string DataBinder::Member::ToString() const {
    return Engine::Format("Target: {0}\n{1})", target ? target->ToString() : std::string(), wrapper.ToString());
}

// TargetType() is virtual, so a ProviderMember resolves through this same line on the type of its
// provider's data.
void DataBinder::Member::Init() { wrapper.Init(TargetType(), member); }

Any DataBinder::Member::Target() const {
    Engine::Object* object = target.Get();
    return object ? BindableObjects::Box(object) : Any();
}

std::optional<std::type_index> DataBinder::Member::TargetType() const {
    Engine::Object* object = target.Get();
    // The most derived class: members resolve on it when it is registered, and messages name it
    // either way.
    if (!object) return std::nullopt;
    return std::type_index(typeid(*object));
}

// The wrapper keeps its handles when the target goes away, so the target has to be checked as
// well.
bool DataBinder::Member::IsValid() const { return TargetType().has_value() && wrapper.IsValid(); }

Any DataBinder::Member::GetValue() const { return wrapper.GetValue(Target()); }

void DataBinder::Member::SetValue(const Any& value) const { wrapper.SetValue(Target(), value); }

// ---- ProviderMember ----

IDataProvider* DataBinder::ProviderMember::DataProvider() const {
    // A cross cast from the engine object to the interface; null when the target is absent or is
    // not a provider.
    return dynamic_cast<IDataProvider*>(target.Get());
}

Any DataBinder::ProviderMember::Target() const {
    IDataProvider* source = DataProvider();
    return source ? source->GetData() : Any();
}

std::optional<std::type_index> DataBinder::ProviderMember::TargetType() const {
    IDataProvider* source = DataProvider();
    return source ? source->GetDataType() : std::nullopt;
}

// Resolves again on every call and overwrites the wrapper, so the answer follows the current
// target and member name.
std::optional<std::type_index> DataBinder::ProviderMember::MemberType() {
    return wrapper.Init(TargetType(), member);
}

// ---- BindingTarget ----

void DataBinder::BindingTarget::Init(std::optional<std::type_index> type) {
    // Only the chain depends on the provider's type. The target resolves on its own object, so it
    // is ready even without a provider.
    chain.Init(type, paths);
    target.Init();
}

void DataBinder::BindingTarget::Bind(const Any& data) const {
    const Any value = chain.GetValue(data);
    if (converter.type == DataConverter::Type::None) {
        // The conversion that changes nothing: the value itself is written.
        target.SetValue(value);
        return;
    }
    if (converted_.busy) {
        // A write that made its own binder write again: the kept value is still being written.
        target.SetValue(converter.Convert(value, converter.type));
        return;
    }
    converted_.busy = true;
    // Clears the flag on every way out, including an exception from the conversion or the setter.
    // A flag left set would send all later writes down the branch above, which builds a new value
    // each time.
    struct Release {
        Converted& converted;
        ~Release() { converted.busy = false; }
    } release{converted_};
    converter.ConvertTo(value, converter.type, converted_.value);
    target.SetValue(converted_.value);
}

// ---- DataBinder ----

DataBinder::DataBinder() = default;
// A copy is wired like the original but subscribes for itself when it wakes.
DataBinder::DataBinder(const DataBinder& other)
    : Behaviour(other),
      description(other.description),
      bindOnEnable(other.bindOnEnable),
      flag(other.flag),
      provider(other.provider),
      targets(other.targets) {}
DataBinder::~DataBinder() = default;

// No handler is stored: subscribing and unsubscribing both build it here from the same method and
// object, so a change to one applies to both.
DataChangedHandler DataBinder::Handler() { return DataChangedHandler::Bind<&DataBinder::OnDataChanged>(this); }

void DataBinder::Init() {
    // Unsubscribes through dataProvider_, not provider, because provider may already name a
    // different object. It also keeps a repeated Init from subscribing twice to the same source.
    if (IDataProvider* old = dataProvider_.Get()) old->RemoveOnDataChangedEvent(Handler());
    auto* source = dynamic_cast<IDataProvider*>(provider.Get());
    const std::optional<std::type_index> type = source ? source->GetDataType() : std::nullopt;
    // Targets are resolved before the subscription below, so a change event finds them ready.
    for (BindingTarget& target : targets) target.Init(type);
    dataProvider_ = Engine::Ref<IDataProvider>(source);
    if (source) source->AddOnDataChangedEvent(Handler());
}

void DataBinder::Bind() {
    IDataProvider* source = dataProvider_.Get();
    // No change mask is involved here: any flag other than FlagNone lets the full write through.
    if (!source || flag == FlagNone) return;
    BindAll(source->GetData());
}

void DataBinder::Bind(std::int32_t flags, const Any& data) {
    // One shared bit is enough. With flags 6 (binary 110), a binder whose flag is 2 writes, while
    // one whose flag is 1 gives 0 and skips.
    if ((flags & flag) == 0) return;
    BindAll(data);
}

// Writes the data it is handed and does not consult the provider, so it also works without one
// once Init has run.
void DataBinder::Bind(const Any& data) {
    if (flag == FlagNone) return;
    BindAll(data);
}

void DataBinder::OnDataChanged(IDataProvider*, std::int32_t flags, const Any&) {
    IDataProvider* source = dataProvider_.Get();
    if (!source) return;
    Bind(flags, source->GetData());
}

std::optional<std::type_index> DataBinder::ProviderDataType() const {
    // Reads the wired field rather than dataProvider_, so the answer is available before Init and
    // follows a change of provider at once.
    auto* source = dynamic_cast<IDataProvider*>(provider.Get());
    return source ? source->GetDataType() : std::nullopt;
}

void DataBinder::BindAll(const Any& data) {
    for (const BindingTarget& target : targets) {
        try {
            target.Bind(data);
        } catch (const std::exception& error) {
            // The path is binding target, its Member, then that member's reference. It is read at
            // the time of the failure, so an absent object is reported as "none".
            const Engine::Object* object = target.target.target.Get();
            Logger::Error<DataBinder>(this, "Cannot write {0} of {1} (gameObject={2}): {3}", target.target.member,
                                      object ? object->ToString() : std::string("none"), name(), error.what());
        }
    }
}

void DataBinder::Awake() { Init(); }

void DataBinder::OnEnable() {
    if (bindOnEnable) Bind();
}

void DataBinder::OnDestroy() {
    // A provider that is already gone gives null here, and there is nothing left to unsubscribe
    // from.
    if (IDataProvider* source = dataProvider_.Get()) source->RemoveOnDataChangedEvent(Handler());
    dataProvider_ = nullptr;
}

ENGINE_REFLECT(DataBinder) {
    ENGINE_FIELD(description);
    ENGINE_FIELD(bindOnEnable);
    ENGINE_FIELD(flag).Mark(BindingFlagsAttribute{});
    ENGINE_FIELD(provider);
    ENGINE_METHOD(Init);
    // Bind has three overloads, so its name alone is ambiguous; the cast picks the one without
    // arguments.
    reflect.Method("Bind", static_cast<void (DataBinder::*)()>(&DataBinder::Bind));
    ENGINE_PROPERTY(ProviderDataType);
    BindableObjects::Register<DataBinder>();
}

// The wrapper is left out because its handles are run-time results that Init rebuilds from these
// two fields.
ENGINE_REFLECT(DataBinder::Member) {
    ENGINE_FIELD(target);
    ENGINE_FIELD(member);
}

// The chain and the kept converted value are working state, rebuilt by Init and Bind, so they are
// not registered.
ENGINE_REFLECT(DataBinder::BindingTarget) {
    ENGINE_FIELD(paths);
    ENGINE_FIELD(target).Mark(MemberSelectorAttribute{});
    ENGINE_FIELD(converter);
}
