#include "engine/canvas/method_binding.h"

namespace {

struct Callee {
  Ref<Component> component;
  const MethodInfo* method = nullptr;
};

Callee FindCallee(std::string_view binding, const Component& control) {
  const std::string_view name = binding.substr(0, binding.find('('));
  for (const Ref<Component>& component : control.GetComponentsInParent<Component>(true)) {
    if (const MethodInfo* method = component->typeInfo().FindMethod(name)) return {component, method};
  }
  return {};
}

ContentNode ArgumentOf(std::string_view binding, const std::string& value) {
  const size_t open = binding.find('(');
  const std::string text =
      open == binding.npos ? value : std::string(binding.substr(open + 1, binding.rfind(')') - open - 1));
  return ContentNode::Parse("argument", std::string(binding)).WithText(text);
}

}  // namespace

bool MethodBinding::Resolves(std::string_view binding, const Component& control) {
  return binding.empty() || FindCallee(binding, control).method;
}

void MethodBinding::Call(std::string_view binding, const Component& control, const std::string& value) {
  if (binding.empty()) return;
  const auto [component, method] = FindCallee(binding, control);
  if (!method) return Log::Fault(&control, "Nothing at or above {0} has the method {1}", control.name(), binding);

  void* self = Fields::AddressOf(*component);
  if (!method->parameter) return method->Invoke(self);
  const AnyValue argument(*method->parameter);
  Content::ReadValue(ArgumentOf(binding, value), *method->parameter, argument.get(), control.object());
  method->Invoke(self, argument.get());
}
