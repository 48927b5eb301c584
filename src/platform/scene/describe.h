#pragma once
// A component describes itself next to its class, stating its type name once:
//
//   class Spinner : public Component {
//   public:
//       GLINT_COMPONENT(Spinner);
//       GLINT_SETTINGS(speed, target);   // read from level data under these names
//       GLINT_RECEIVERS(RotateBy);       // reachable by named messages
//       GLINT_OPERATIONS(Go);            // bindable to on-screen controls
//       static constexpr int kExecutionOrder = -10;     // optional, with the reason beside it
//       static constexpr bool kRunsInEditMode = true;   // optional
//       float speed = 1; ...
//   };
//
// and its module registers the list of types: ComponentRegistry::Global().Register<Spinner, ...>().
// Anything the lists cannot say (an overloaded operation) is written by hand as
// `template <class B> static void DescribeOperations(B& b)`. This header needs nothing else:
// the descriptions are templates, instantiated only by the registry.

// Names the type for level data (its C++ name) and marks the class as describing itself; a
// subclass needs its own, or Register refuses it at compile time.
#define GLINT_COMPONENT(Type)                      \
    using DescribedType = Type;                        \
    static constexpr const char* kTypeName = #Type

// Each list takes 1 to 16 member names; each name is also the key or message name.
#define GLINT_SETTINGS(...) \
    template <class B>      \
    static void DescribeSettings(B& b) { GLINT_DESCRIBE_EACH(GLINT_DESCRIBE_SETTING, __VA_ARGS__) }
#define GLINT_RECEIVERS(...) \
    template <class B>       \
    static void DescribeReceivers(B& b) { GLINT_DESCRIBE_EACH(GLINT_DESCRIBE_RECEIVER, __VA_ARGS__) }
#define GLINT_OPERATIONS(...) \
    template <class B>        \
    static void DescribeOperations(B& b) { GLINT_DESCRIBE_EACH(GLINT_DESCRIBE_OPERATION, __VA_ARGS__) }

// One entry of each list (used by the lists above only).
#define GLINT_DESCRIBE_SETTING(m) b.setting(#m, &DescribedType::m);
#define GLINT_DESCRIBE_RECEIVER(m) b.receiver(#m, &DescribedType::m);
#define GLINT_DESCRIBE_OPERATION(m) b.operation(#m, &DescribedType::m);

// Applies F to each of up to 16 arguments.
#define GLINT_DESCRIBE_EACH(F, ...) GLINT_DESCRIBE_PICK(__VA_ARGS__, GLINT_D16, GLINT_D15, GLINT_D14, GLINT_D13, \
    GLINT_D12, GLINT_D11, GLINT_D10, GLINT_D9, GLINT_D8, GLINT_D7, GLINT_D6, GLINT_D5, GLINT_D4, GLINT_D3,        \
    GLINT_D2, GLINT_D1)(F, __VA_ARGS__)
#define GLINT_DESCRIBE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
#define GLINT_D1(F, a) F(a)
#define GLINT_D2(F, a, ...) F(a) GLINT_D1(F, __VA_ARGS__)
#define GLINT_D3(F, a, ...) F(a) GLINT_D2(F, __VA_ARGS__)
#define GLINT_D4(F, a, ...) F(a) GLINT_D3(F, __VA_ARGS__)
#define GLINT_D5(F, a, ...) F(a) GLINT_D4(F, __VA_ARGS__)
#define GLINT_D6(F, a, ...) F(a) GLINT_D5(F, __VA_ARGS__)
#define GLINT_D7(F, a, ...) F(a) GLINT_D6(F, __VA_ARGS__)
#define GLINT_D8(F, a, ...) F(a) GLINT_D7(F, __VA_ARGS__)
#define GLINT_D9(F, a, ...) F(a) GLINT_D8(F, __VA_ARGS__)
#define GLINT_D10(F, a, ...) F(a) GLINT_D9(F, __VA_ARGS__)
#define GLINT_D11(F, a, ...) F(a) GLINT_D10(F, __VA_ARGS__)
#define GLINT_D12(F, a, ...) F(a) GLINT_D11(F, __VA_ARGS__)
#define GLINT_D13(F, a, ...) F(a) GLINT_D12(F, __VA_ARGS__)
#define GLINT_D14(F, a, ...) F(a) GLINT_D13(F, __VA_ARGS__)
#define GLINT_D15(F, a, ...) F(a) GLINT_D14(F, __VA_ARGS__)
#define GLINT_D16(F, a, ...) F(a) GLINT_D15(F, __VA_ARGS__)
