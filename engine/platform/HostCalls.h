#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quill {

// One value crossing to or from the host: nothing (a void result, or a call
// that could not be made), an int, a bool, a double or UTF-8 text.
using HostValue = std::variant<std::monostate, int, bool, double, std::string>;

// The types a host method may take and give back, read from its JNI
// signature: "I", "Z", "D" and "Ljava/lang/String;" for arguments, the same
// or "V" for the result. Anything else is not something the game sends.
struct HostSignature {
    enum class Type : std::uint8_t { Void, Int, Bool, Double, String };

    std::vector<Type> params;
    Type result = Type::Void;

    // "(Ljava/lang/String;I)V" -> {String, Int} -> Void; nullopt for a
    // malformed signature or one with another type in it.
    [[nodiscard]] static std::optional<HostSignature> parse(std::string_view signature);
    // Same count, and each value holds exactly the type its place asks for.
    bool accepts(const std::vector<HostValue>& args) const;
};

// A call of a static method of the host, named the way the Java host names
// it: class path with slashes ("com/vexol/jni/CppCallJava"), method name and
// JNI signature ("(I)V").
struct HostCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<HostValue> args;
};

// Calls into the host that runs the game: JNI on a phone, the desktop
// program's own answers on Linux, nothing at all in plain tests.
//
// Callers use the static helpers. They check the arguments against the
// signature before the host sees them, because on a phone a mismatch is not
// an error message but a crashed virtual machine; a bad call logs one line
// and gives the default without reaching the host. Every helper gives its
// default (0, false, "") when the host has no such class or method, or the
// method failed.
//
// One process-wide implementation is current; install it before the game
// starts. Calls are made on the main thread.
class HostCalls {
public:
    virtual ~HostCalls() = default;

    static void callVoid(const std::string& classPath, const std::string& method,
                         const std::string& signature, std::vector<HostValue> args = {});
    static int callInt(const std::string& classPath, const std::string& method, const std::string& signature,
                       std::vector<HostValue> args = {}, int fallback = 0);
    static bool callBool(const std::string& classPath, const std::string& method,
                         const std::string& signature, std::vector<HostValue> args = {},
                         bool fallback = false);
    static std::string callString(const std::string& classPath, const std::string& method,
                                  const std::string& signature, std::vector<HostValue> args = {});

    // Any result type: the value the host gave back (of the signature's
    // result type), or std::monostate for a void method or a failed call.
    static HostValue call(const HostCall& call);

    static HostCalls& current();
    // Null goes back to the no-host implementation.
    static void setCurrent(std::unique_ptr<HostCalls> calls);

protected:
    // Only reached with a well-formed signature whose parameters the
    // arguments match. Returns a value of the signature's result type, or
    // std::monostate when the host could not answer (callers then get the
    // default).
    virtual HostValue invoke(const HostCall& call, const HostSignature& signature) = 0;

private:
    // The value, or monostate when the call was not fit to make or the host
    // gave nothing of the expected result type back.
    static HostValue dispatch(const HostCall& call, std::optional<HostSignature::Type> expected);
};

// No host at all (plain tests, tools): every call gives its default. The
// first call logs one line so a missing host is noticed, not guessed at.
class NoHostCalls : public HostCalls {
protected:
    HostValue invoke(const HostCall& call, const HostSignature& signature) override;

private:
    bool told_ = false;
};

}  // namespace quill
