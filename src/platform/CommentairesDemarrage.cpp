/*
 * A mutex guards one process-wide list, which each set replaces whole and each read copies, so
 * callers keep no reference into it.
 */
#include "platform/CommentairesDemarrage.h"

#include <mutex>

namespace zeltra
{
namespace
{

std::mutex garde;
std::vector<CommentaireDemarrage> commentaires;

} // namespace

void definir_commentaires_demarrage(std::vector<CommentaireDemarrage> nouveaux)
{
    const std::scoped_lock verrou(garde);
    commentaires = std::move(nouveaux);
}

std::vector<CommentaireDemarrage> commentaires_demarrage()
{
    const std::scoped_lock verrou(garde);
    return commentaires;
}

} // namespace zeltra
