#pragma once
// Object tags the level rules test. Tags are compared exactly, case included.

namespace douse::Constants::Tag {

inline constexpr const char* Tag_Clickable = "clickable";  // tap to dismiss or trigger
inline constexpr const char* Tag_Clickable_movable = "clickable_movable";  // reserved
inline constexpr const char* Tag_Man = "Man";                              // the man's body parts
inline constexpr const char* Tag_RAIN = "rain";    // particles that win when they hit his head
inline constexpr const char* Tag_Thorn = "thorn";  // pops balloons
inline constexpr const char* Tag_Trigger_dynamic = "trigger_dynamic";  // releases held bodies

// Tested by their literal text in the arrow, water and skin rules.
inline constexpr const char* Tag_Arrow = "arrow";
inline constexpr const char* Tag_Metal = "metal";
inline constexpr const char* Tag_Water = "water";

}  // namespace douse::Constants::Tag
