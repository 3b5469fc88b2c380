#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "reflection/il/il_reader.h"

/// Operations written back into a body, and rewrites that put one field, method or type in the place of another.
namespace ReflectionX {

/// What one emission run keeps between operations.
class EmissionState {
 public:
  /// Labels by the offset of their target in the body that was read; absent until the label count.
  std::optional<std::unordered_map<int32_t, Metadata::Label>> labels;
  /// The labels of the switch being emitted, by case; absent between switches.
  std::optional<std::vector<Metadata::Label>> caseLabels;
};

/// Emits the operations in order, marking each label just before the operation at its target.
void EmitIL(Metadata::ILGenerator& gen, const Enumerable<OpXInst>& il, const Metadata::Module& module);
void EmitIL(Metadata::ILGenerator& gen, const PresteppedEnumerable<OpXInst>& il, const Metadata::Module& module);
/// The same into the body of a method being built; answers its generator.
Metadata::ILGenerator& EmitIL(Metadata::MethodBuilder& methodBuilder, const PresteppedEnumerable<OpXInst>& il,
                              const Metadata::Module& module);

/// Lazy rewrites. A null log writes nothing; the text goes into `*log`.
Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Field* oldField,
                               const Metadata::Field* newField, std::string* log);
Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Method* oldMethod,
                               const Metadata::Method* newMethod, std::string* log);
/// With `includeMembers`, also the calls and field uses of the old type's members, by name among the builders when
/// given, else among the members that the new type declares itself.
Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Type* oldType,
                               const Metadata::Type* newType, bool includeMembers,
                               const std::vector<const Metadata::FieldBuilder*>* fieldBuilders,
                               const std::vector<const Metadata::MethodBuilder*>* methodBuilders, std::string* log);

void LogBeginSubstitution(std::string* log, Metadata::MemberKind memType, const Metadata::Member* oldMem,
                          const Metadata::Member* newMem);
void LogSubstitution(std::string* log, const Metadata::Member* oldMem, const Metadata::Member* newMem,
                     const OpXInst& opInst);

}  // namespace ReflectionX
