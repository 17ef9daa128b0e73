/*
 * Holds the name-to-type registry and the lookups on a type's record. Types enter the registry
 * while static initialisers run; files then find them with byName and build instances with create.
 * Field and method lists are filled on first request, through reflectOnce, so registering a type
 * does not run its reflect function.
 */
#include "platform/scene/component_type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/scene/component.h"

namespace eng {
namespace {
// A function-local static exists from its first use, which matters because registrations in
// different .cpp files run in no fixed order. std::less<> allows lookup by string_view without
// building a string.
std::map<std::string, ComponentType*, std::less<>>& registry() {
  static std::map<std::string, ComponentType*, std::less<>> r;
  return r;
}
}  // namespace

int detail::nextCastKey() {
  static int next = 0;
  // Keys count up from 0 without gaps, since castTo uses them as indexes into casts_.
  return next++;
}

std::string readableTypeName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : t.name();
  // The demangler allocates with malloc, so the buffer is released with free, which also accepts
  // the null left by a failure.
  std::free(d);
  return name;
}

void ComponentType::addToRegistry(ComponentType* t) {
  auto [it, inserted] = registry().emplace(t->name_, t);
  if (!inserted && it->second != t) {
    // Two types under one name would make scene files ambiguous: a build mistake.
    std::fprintf(stderr, "component name \"%s\" registered twice\n", t->name_.c_str());
    std::abort();
  }
}

const ComponentType* ComponentType::byName(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentType::all() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : registry()) out.push_back(t);
  return out;
}

std::unique_ptr<Component> ComponentType::create() const {
  if (!factory_) return nullptr;
  std::unique_ptr<Component> c = factory_();
  // Set after construction, so type_ is still null inside the component's constructor.
  c->type_ = this;
  return c;
}

void ComponentType::reflectOnce() const {
  if (reflected_) return;
  // Marked before the call, so a reflect function that asks for this type's fields gets the partly
  // filled list instead of recursing.
  reflected_ = true;
  if (reflect_) reflect_(const_cast<ComponentType&>(*this));
}

const std::vector<FieldInfo>& ComponentType::fields() const {
  reflectOnce();
  return fields_;
}

const FieldInfo* ComponentType::field(std::string_view name) const {
  for (const FieldInfo& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

const std::vector<MethodInfo>& ComponentType::methods() const {
  reflectOnce();
  return methods_;
}

const MethodInfo* ComponentType::method(std::string_view name) const {
  for (const MethodInfo& m : methods())
    if (m.name == name) return &m;
  return nullptr;
}

void copyFields(const Component& from, Component& to) {
  // Each type has one record, so comparing addresses is enough; on a mismatch nothing is copied.
  if (&from.type() != &to.type()) return;
  for (const FieldInfo& f : from.type().fields())
    if (f.copy) f.copy(to, from);
}

}  // namespace eng
