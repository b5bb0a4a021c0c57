#pragma once

// The product's identity: every layer takes these values from here. The name,
// identifier and version live in core/Produit.h, which core itself needs.

#include "core/Produit.h"

#include <array>
#include <string>
#include <string_view>

namespace zeltra
{

inline constexpr const char* PRODUCT_NAME = NOM_PRODUIT;
inline constexpr const char* PRODUIT = PRODUCT_NAME;

inline constexpr const char* PRODUCT_ID = ID_PRODUIT;
inline constexpr const char* APP_ID = PRODUCT_ID;

// The former identifier, looked for when migrating directories, keyring entries and autostart files.
inline constexpr const char* ANCIEN_APP_ID = "zeltra-pinola";

// Kept in French; screens show the translated message app.slogan.
inline constexpr const char* PRODUCT_SLOGAN = "Votre mémo intelligent, toujours à portée de bureau.";
inline constexpr const char* SLOGAN = PRODUCT_SLOGAN;

inline constexpr const char* PUBLISHER_NAME = "ZELTRA-TECH";
inline constexpr const char* EDITEUR = PUBLISHER_NAME;

inline constexpr const char* PUBLISHER_URL = "https://www.zeltra-tech.com/";

// The product page in one language.
struct PageProduit {
    const char* langue;
    const char* url;
};

inline constexpr std::array<PageProduit, 3> PRODUCT_URLS{{
    {"fr", "https://www.zeltra-tech.com/memo/"},
    {"en", "https://www.zeltra-tech.com/memo/en/"},
    {"es", "https://www.zeltra-tech.com/memo/es/"},
}};

inline constexpr const char* PRODUCT_URL_DEFAUT = PRODUCT_URLS[0].url;

// The product page for a language code; only its first two letters count, in
// any case ("ES", "en_GB"). Any other code, or none, gives the French page.
std::string url_produit(std::string_view langue = {});

} // namespace zeltra
