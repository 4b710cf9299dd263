#pragma once
// Who the program is: the names and numbers the system shows for it.

namespace identity {

inline constexpr const char* productName = "Taktra";
inline constexpr const char* version = TAKTRA_VERSION;
inline constexpr const char* description = TAKTRA_DESCRIPTION;
// Names the per-user data folder, so it must never change between versions.
inline constexpr const char* applicationId = "com.quillmoor.taktra";
inline constexpr const char* windowTitle = "Taktra · A Quillmoor product";
inline constexpr const char* storeFileName = "taktra.sqlite";

} // namespace identity
