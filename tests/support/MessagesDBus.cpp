// The D-Bus wire format, read back: a fixed 12-byte start, the header fields
// as an array of (code, variant), padding to 8, then the body as its
// signature says. Every value is aligned on its own size from the message's
// start.
#include "support/MessagesDBus.h"

#include <cstring>
#include <stdexcept>

namespace zeltra::test
{
namespace
{

// A cursor over one message. position_ counts from the message's first byte, which keeps the
// alignment right. It holds a view only, so the bytes must outlive it.
class Lecteur
{
public:
    Lecteur(std::string_view message, bool petit_boutiste, std::size_t position)
        : message_(message), petit_(petit_boutiste), position_(position)
    {
    }

    std::size_t position() const { return position_; }

    // Rounds up to a multiple of n: with n = 8, 12 becomes (12 + 7) / 8 * 8 = 16, and 16 stays.
    // Padding that runs past the end throws.
    void aligner(std::size_t n)
    {
        position_ = (position_ + n - 1) / n * n;
        besoin(0);
    }

    // Builds the value from its most significant byte, so a little-endian one is read backwards:
    // bytes 01 02 give 02, then 01, hence 0x0201.
    std::uint64_t entier(std::size_t octets)
    {
        aligner(octets);
        besoin(octets);
        std::uint64_t valeur = 0;
        for (std::size_t i = 0; i < octets; ++i) {
            const auto octet = static_cast<unsigned char>(message_[position_ + (petit_ ? octets - 1 - i : i)]);
            valeur = (valeur << 8) | octet;
        }
        position_ += octets;
        return valeur;
    }

    // The length leaves out the final nul, hence the extra byte asked for and skipped. Nothing is
    // aligned here, as the text directly follows its length.
    std::string chaine(std::size_t longueur)
    {
        besoin(longueur + 1);
        std::string texte(message_.substr(position_, longueur));
        position_ += longueur + 1; // and its nul
        return texte;
    }

    // One value of the complete type `type`.
    ValeurDBus valeur(const std::string& type)
    {
        ValeurDBus v{type, {}, {}};
        switch (type.at(0)) {
        case 'y':
            v.texte = std::to_string(entier(1));
            break;
        case 'b':
            v.texte = entier(4) != 0 ? "true" : "false";
            break;
        case 'n':
            // The cast restores the sign: 0xFFFF gives "-1", not "65535".
            v.texte = std::to_string(static_cast<std::int16_t>(entier(2)));
            break;
        case 'q':
            v.texte = std::to_string(entier(2));
            break;
        case 'i':
            v.texte = std::to_string(static_cast<std::int32_t>(entier(4)));
            break;
        case 'u':
        case 'h':
            v.texte = std::to_string(entier(4));
            break;
        case 'x':
            v.texte = std::to_string(static_cast<std::int64_t>(entier(8)));
            break;
        case 't':
            v.texte = std::to_string(entier(8));
            break;
        case 'd': {
            const std::uint64_t bits = entier(8);
            double d = 0;
            // entier has already undone the message's byte order, so the bits are copied as they
            // are.
            std::memcpy(&d, &bits, sizeof d);
            v.texte = std::to_string(d);
            break;
        }
        case 's':
        case 'o':
            v.texte = chaine(static_cast<std::size_t>(entier(4)));
            break;
        case 'g':
            // A signature's length is one byte, where a string's is four.
            v.texte = chaine(static_cast<std::size_t>(entier(1)));
            break;
        case 'v': {
            // A variant carries its content's signature in front of the value, so the type to read
            // next is known only here.
            const std::string contenu = chaine(static_cast<std::size_t>(entier(1)));
            v.elements.push_back(valeur(contenu));
            break;
        }
        case 'a': {
            const auto longueur = static_cast<std::size_t>(entier(4));
            const std::string element = type.substr(1);
            // The padding to the first item comes even when there is none.
            aligner(alignement(element.at(0)));
            // The array's length is in bytes, not items, and leaves out the padding before the
            // first item: the end is therefore taken after aligning.
            const std::size_t fin = position_ + longueur;
            besoin(longueur);
            while (position_ < fin)
                v.elements.push_back(valeur(element));
            break;
        }
        case '(':
        case '{':
            aligner(8);
            // Walks the types between the brackets: for "(yv)", i is 1 for y, 2 for v, then 3
            // stops at the bracket.
            for (std::size_t i = 1; i + 1 < type.size(); i = fin_type(type, i))
                v.elements.push_back(valeur(type.substr(i, fin_type(type, i) - i)));
            break;
        default:
            throw std::runtime_error("D-Bus type inconnu : " + type);
        }
        return v;
    }

    // Where the complete type starting at `debut` of `signature` ends.
    static std::size_t fin_type(const std::string& signature, std::size_t debut)
    {
        const char c = signature.at(debut);
        // An array's type is the a and the one complete type after it: "a{sv}" from 0 ends at 5,
        // "as" at 2.
        if (c == 'a')
            return fin_type(signature, debut + 1);
        if (c == '(' || c == '{') {
            const char fermeture = c == '(' ? ')' : '}';
            std::size_t i = debut + 1;
            while (signature.at(i) != fermeture)
                i = fin_type(signature, i);
            return i + 1;
        }
        return debut + 1;
    }

private:
    static std::size_t alignement(char type)
    {
        switch (type) {
        case 'y':
        case 'g':
        case 'v':
            return 1;
        case 'n':
        case 'q':
            return 2;
        case 'x':
        case 't':
        case 'd':
        case '(':
        case '{':
            return 8;
        // Strings, paths and arrays come here too, since they begin with a four-byte length.
        default:
            return 4;
        }
    }

    void besoin(std::size_t octets) const
    {
        if (position_ + octets > message_.size())
            throw std::runtime_error("message D-Bus tronqué");
    }

    std::string_view message_;
    bool petit_;
    std::size_t position_;
};

std::uint32_t entier_de_tete(std::string_view octets, std::size_t position, bool petit)
{
    Lecteur lecteur(octets, petit, position);
    return static_cast<std::uint32_t>(lecteur.entier(4));
}

// Needs exactly one whole message, at least 16 bytes long: the second byte is read unchecked, and
// lire_messages_dbus makes sure of the size.
MessageDBus lire_message(std::string_view octets, bool petit)
{
    MessageDBus message;
    const auto genre = static_cast<unsigned char>(octets[1]);
    if (genre < 1 || genre > 4)
        throw std::runtime_error("genre de message D-Bus inconnu");
    message.genre = static_cast<MessageDBus::Genre>(genre);
    message.numero = entier_de_tete(octets, 8, petit);
    // The field array's length sits at 12, so its first item starts at 16.
    Lecteur lecteur(octets, petit, 12);
    for (const ValeurDBus& champ : lecteur.valeur("a(yv)").elements) {
        // Each field is a struct of a code and a variant; the variant's only element is the value
        // itself.
        const ValeurDBus& contenu = champ.elements.at(1).elements.at(0);
        switch (std::stoi(champ.elements.at(0).texte)) {
        case 1:
            message.chemin = contenu.texte;
            break;
        case 2:
            message.interface = contenu.texte;
            break;
        case 3:
            message.membre = contenu.texte;
            break;
        case 4:
            message.erreur = contenu.texte;
            break;
        case 5:
            message.numero_reponse = static_cast<std::uint32_t>(std::stoul(contenu.texte));
            break;
        case 6:
            message.destinataire = contenu.texte;
            break;
        case 7:
            message.expediteur = contenu.texte;
            break;
        case 8:
            message.signature = contenu.texte;
            break;
        // A field with another code is dropped, but its value has been read, so the position stays
        // right.
        default:
            break;
        }
    }
    // The body starts on a multiple of 8 after the fields. Without a signature field the loop
    // below adds no argument.
    lecteur.aligner(8);
    for (std::size_t i = 0; i < message.signature.size(); i = Lecteur::fin_type(message.signature, i))
        message.arguments.push_back(
            lecteur.valeur(message.signature.substr(i, Lecteur::fin_type(message.signature, i) - i)));
    return message;
}

} // namespace

std::vector<MessageDBus> lire_messages_dbus(std::string_view octets)
{
    std::vector<MessageDBus> messages;
    std::size_t debut = 0;
    // 16 bytes are enough to compute a message's length. debut never passes the end, so the
    // subtraction cannot wrap.
    while (octets.size() - debut >= 16) {
        const std::string_view reste = octets.substr(debut);
        if (reste[0] != 'l' && reste[0] != 'B')
            throw std::runtime_error("octets D-Bus sans boutisme");
        const bool petit = reste[0] == 'l';
        const std::uint32_t corps = entier_de_tete(reste, 4, petit);
        const std::uint32_t champs = entier_de_tete(reste, 12, petit);
        // The head is padded to 8 and the body is not: 61 bytes of fields give 84 / 8 * 8 = 80,
        // and a body of 10 makes the next message start 90 bytes on.
        const std::size_t tete = (16 + static_cast<std::size_t>(champs) + 7) / 8 * 8;
        const std::size_t longueur = tete + corps;
        if (reste.size() < longueur)
            break;
        // Cut to its own length, so that a bad length inside it throws instead of reading into the
        // next message.
        messages.push_back(lire_message(reste.substr(0, longueur), petit));
        debut += longueur;
    }
    return messages;
}

} // namespace zeltra::test
