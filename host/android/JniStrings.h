#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace featherpop::jni {

// Text crosses to Java as UTF-16 code units, converted here, and never
// through NewStringUTF / GetStringUTFChars: those speak "modified UTF-8",
// which writes a character outside the Basic Multilingual Plane (an emoji in
// a folder name) as two three-byte halves and a NUL as two bytes, so a real
// UTF-8 path would not survive the round trip.
//
// Bytes that are not UTF-8 (a truncated sequence, an overlong form, an
// encoded surrogate, a value past U+10FFFF) become U+FFFD, one for each
// broken sequence; unpaired surrogates from Java become U+FFFD too. Nothing is dropped
// silently and nothing stops at a NUL.
std::vector<std::uint16_t> utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(const std::uint16_t* units, std::size_t count);

// A new local reference, or null (with the Java exception cleared) when the
// VM is out of memory.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// "" for a null reference.
std::string fromJavaString(JNIEnv* env, jstring s);

}  // namespace featherpop::jni
