#include "reflection/il/sample_body.h"

#include "reflection/il/il_generator.h"

namespace Metadata {

Method& AddBranchAndSwitchSample(Module& module) {
  Type& owner = module.AddType("Owner");
  Method& method = module.AddMethod(owner, "Body", module.Builtin(TypeCode::Int32), {}, MethodAttributes::Public);
  ILGenerator gen(module);
  const Label cases[] = {gen.DefineLabel(), gen.DefineLabel(), gen.DefineLabel()};
  const Label end = gen.DefineLabel();
  gen.DeclareLocal(module.Builtin(TypeCode::Int32));
  gen.Emit(OpCodes::Named("ldarg.0"));
  gen.Emit(OpCodes::Named("switch"), std::span<const Label>(cases));
  gen.Emit(OpCodes::Named("br.s"), end);
  for (int8_t answer = 0; answer < 3; ++answer) {
    gen.MarkLabel(cases[answer]);
    gen.Emit(OpCodes::Named("ldc.i4.s"), static_cast<int8_t>(answer * 10));
    gen.Emit(OpCodes::Named("ret"));
  }
  gen.MarkLabel(end);
  gen.Emit(OpCodes::Named("ldc.i4.m1"));
  gen.Emit(OpCodes::Named("ret"));
  method.body = gen.Body();
  return method;
}

}  // namespace Metadata
