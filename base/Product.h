#pragma once
// What the program is and where it lives on the web: fixed texts the core
// prints (report footers, help links) and the window shows.

namespace Product {
inline constexpr const char *Name = "Orvessa";
// The version comes from the top-level project().
inline constexpr const char *VersionText = "Version " ORVESSA_VERSION;
inline constexpr const char *HelpBaseUrl = "https://help.talmaro.example/orvessa/";
inline constexpr const char *WebSiteUrl = "https://www.talmaro.example/orvessa/";
} // namespace Product
