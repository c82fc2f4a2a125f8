/*
 * Registers substitute families for one font name, in order of preference.
 */
#include "songtifont.h"

#include <QFont>
#include <QStringList>

namespace attendance {

void substituteSongTi()
{
    const QString songTi = QStringLiteral("宋体");
    // Substitutes that are already registered stay as they are, because insertSubstitutions()
    // would add to them rather than replace them.
    if (!QFont::substitutes(songTi).isEmpty())
        return;
    QFont::insertSubstitutions(songTi, {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                        QStringLiteral("WenQuanYi Zen Hei Mono"),
                                        QStringLiteral("Noto Sans Mono CJK SC"),
                                        QStringLiteral("Droid Sans Fallback")});
}

} // namespace attendance
