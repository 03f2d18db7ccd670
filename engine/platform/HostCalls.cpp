/*
 * Checks calls to static Java methods before they reach the host and turns failures into default
 * values. The typed helpers build a HostCall and hand it to dispatch, which tests the names,
 * parses the signature, compares the result type and the arguments, and only then calls invoke on
 * the current implementation. An empty HostValue (monostate) is the one sign of failure between
 * dispatch and the helpers. The current implementation sits in a process-wide slot that starts out
 * with NoHostCalls.
 */
#include "engine/platform/HostCalls.h"

#include "engine/platform/Log.h"

namespace quill {

namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// One type at the front of text, which is consumed; nullopt when it is not
// one that crosses.
std::optional<HostSignature::Type> takeType(std::string_view& text, bool allowVoid) {
    using Type = HostSignature::Type;
    // Text is shortened only when a type was recognised, so on nullopt it is left as it was. From
    // "Ljava/lang/String;I)V" the first call takes 18 characters and leaves "I)V".
    if (text.empty()) return std::nullopt;
    std::optional<Type> type;
    std::size_t length = 1;
    switch (text.front()) {
        case 'I':
            type = Type::Int;
            break;
        case 'Z':
            type = Type::Bool;
            break;
        case 'D':
            type = Type::Double;
            break;
        case 'V':
            // Void is refused among the parameters, so "(V)V" does not parse.
            if (allowVoid) type = Type::Void;
            break;
        case 'L':
            // substr stops at the end of a shorter text, so a cut-off "Ljava/la" simply compares
            // unequal.
            if (text.substr(0, kStringType.size()) == kStringType) {
                type = Type::String;
                length = kStringType.size();
            }
            break;
        default:
            break;
    }
    if (type) text.remove_prefix(length);
    return type;
}

// Tests the exact alternative, with no conversion: an int does not pass for a double, nor a bool
// for an int. Monostate matches only Void, which parse never puts in params, so an empty value is
// never accepted as an argument.
bool holds(const HostValue& value, HostSignature::Type type) {
    using Type = HostSignature::Type;
    switch (type) {
        case Type::Int:
            return std::holds_alternative<int>(value);
        case Type::Bool:
            return std::holds_alternative<bool>(value);
        case Type::Double:
            return std::holds_alternative<double>(value);
        case Type::String:
            return std::holds_alternative<std::string>(value);
        case Type::Void:
            return std::holds_alternative<std::monostate>(value);
    }
    return false;
}

// Java names as JNI takes them. Keeping to ASCII letters, digits, '_' and '$'
// (plus '/' between packages) means a stray NUL or byte can never make the
// host look up some other class than the one the game wrote.
bool isJavaName(std::string_view name, bool allowSlash) {
    // The empty test has to come first, as front() and back() are undefined on an empty view.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '$' || (allowSlash && c == '/');
        if (!ok) return false;
    }
    return true;
}

// The pointer held here is never null: it begins as NoHostCalls, and setCurrent swaps null for a
// new one. That is why current() can dereference it without a test.
std::unique_ptr<HostCalls>& slot() {
    // Left alive at exit: a destructor that runs late may still call out.
    static auto* current = new std::unique_ptr<HostCalls>(std::make_unique<NoHostCalls>());
    return *current;
}

}  // namespace

// Runs its checks from the cheapest to the one that needs the parsed signature, and each refusal
// logs one line and returns monostate. With a given expected type, the result holds either that
// type or monostate, which the typed helpers rely on.
HostValue HostCalls::dispatch(const HostCall& call, std::optional<HostSignature::Type> expected) {
    if (!isJavaName(call.classPath, true) || !isJavaName(call.method, false)) {
        log("host calls: '%s.%s' is not a Java class and method name; not called", call.classPath.c_str(),
            call.method.c_str());
        return {};
    }
    std::optional<HostSignature> signature = HostSignature::parse(call.signature);
    if (!signature) {
        log("host calls: %s.%s has the unsupported signature '%s'; not called", call.classPath.c_str(),
            call.method.c_str(), call.signature.c_str());
        return {};
    }
    // Tested before the call, so a method with side effects does not run just to have its answer
    // thrown away.
    if (expected && signature->result != *expected) {
        log("host calls: %s.%s%s does not return the type asked for; not called", call.classPath.c_str(),
            call.method.c_str(), call.signature.c_str());
        return {};
    }
    if (!signature->accepts(call.args)) {
        log("host calls: %s.%s%s called with %zu argument(s) of other types; not called",
            call.classPath.c_str(), call.method.c_str(), call.signature.c_str(), call.args.size());
        return {};
    }
    HostValue result = HostCalls::current().invoke(call, *signature);
    // Monostate passes without a log line here, because it is how an implementation says it could
    // not answer. A value of some other type is logged and dropped.
    if (!holds(result, signature->result) && !std::holds_alternative<std::monostate>(result)) {
        log("host calls: %s.%s%s gave back a value of another type; using the default",
            call.classPath.c_str(), call.method.c_str(), call.signature.c_str());
        return {};
    }
    return result;
}

// Eats the text from the front. "(IZ)D" loses its bracket, gives Int and Bool, stops at ')' and
// reads Double as the result. "(I" runs out before ')' and "()VV" has text left over, so both give
// nullopt.
std::optional<HostSignature> HostSignature::parse(std::string_view signature) {
    if (signature.empty() || signature.front() != '(') return std::nullopt;
    signature.remove_prefix(1);
    HostSignature parsed;
    while (!signature.empty() && signature.front() != ')') {
        std::optional<Type> type = takeType(signature, false);
        if (!type) return std::nullopt;
        parsed.params.push_back(*type);
    }
    if (signature.empty()) return std::nullopt;
    signature.remove_prefix(1);  // ')'
    std::optional<Type> result = takeType(signature, true);
    if (!result || !signature.empty()) return std::nullopt;
    parsed.result = *result;
    return parsed;
}

bool HostSignature::accepts(const std::vector<HostValue>& args) const {
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!holds(args[i], params[i])) return false;
    return true;
}

HostValue HostCalls::call(const HostCall& c) {
    // With no expected type the return check is skipped, and the caller has to look at which
    // alternative came back.
    return dispatch(c, std::nullopt);
}

void HostCalls::callVoid(const std::string& classPath, const std::string& method,
                         const std::string& signature, std::vector<HostValue> args) {
    dispatch({classPath, method, signature, std::move(args)}, HostSignature::Type::Void);
}

int HostCalls::callInt(const std::string& classPath, const std::string& method, const std::string& signature,
                       std::vector<HostValue> args, int fallback) {
    HostValue v = dispatch({classPath, method, signature, std::move(args)}, HostSignature::Type::Int);
    // get_if gives null for monostate, so a refused call and a host without an answer both end in
    // the fallback.
    const int* i = std::get_if<int>(&v);
    return i ? *i : fallback;
}

bool HostCalls::callBool(const std::string& classPath, const std::string& method,
                         const std::string& signature, std::vector<HostValue> args, bool fallback) {
    HostValue v = dispatch({classPath, method, signature, std::move(args)}, HostSignature::Type::Bool);
    const bool* b = std::get_if<bool>(&v);
    return b ? *b : fallback;
}

std::string HostCalls::callString(const std::string& classPath, const std::string& method,
                                  const std::string& signature, std::vector<HostValue> args) {
    HostValue v = dispatch({classPath, method, signature, std::move(args)}, HostSignature::Type::String);
    std::string* s = std::get_if<std::string>(&v);
    // An empty string from the host and a failed call look the same to the caller.
    return s ? std::move(*s) : std::string();
}

// The reference is good only until the next setCurrent, which destroys the implementation it
// replaces.
HostCalls& HostCalls::current() {
    return *slot();
}

void HostCalls::setCurrent(std::unique_ptr<HostCalls> calls) {
    slot() = calls ? std::move(calls) : std::make_unique<NoHostCalls>();
}

HostValue NoHostCalls::invoke(const HostCall& call, const HostSignature&) {
    // The flag belongs to the object, so a fresh NoHostCalls installed by setCurrent(nullptr) logs
    // its own first call.
    if (!told_) {
        told_ = true;
        log("host calls: no host; %s.%s and every later call give their defaults", call.classPath.c_str(),
            call.method.c_str());
    }
    return {};
}

}  // namespace quill
