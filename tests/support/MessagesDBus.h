#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra::test
{

// One value of a D-Bus message, with its exact type.
struct ValeurDBus {
    std::string signature;            // its complete type: "s", "u", "y", "as", "a{sv}", "v"
    std::string texte;                // a basic value as text: "Zeltra Memo", "2", "true"
    std::vector<ValeurDBus> elements; // an array's items, a struct's or entry's fields, a variant's content
};

// One message as the bus carried it.
struct MessageDBus {
    enum class Genre { appel = 1, retour = 2, erreur = 3, signal = 4 };
    Genre genre = Genre::appel;
    std::uint32_t numero = 0;
    std::uint32_t numero_reponse = 0; // a reply's: the call it answers
    std::string expediteur;
    std::string destinataire;
    std::string chemin;
    std::string interface;
    std::string membre;
    std::string erreur; // an error's name
    std::string signature;
    std::vector<ValeurDBus> arguments;
};

// The messages of a stream in the D-Bus wire format, one after the other
// (what `dbus-monitor --binary` writes); an incomplete one at the end is left
// for a later read. Throws std::runtime_error on bytes that are no message.
std::vector<MessageDBus> lire_messages_dbus(std::string_view octets);

} // namespace zeltra::test
