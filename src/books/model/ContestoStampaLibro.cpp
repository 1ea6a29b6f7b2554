#include "ContestoStampaLibro.h"

#include "DbConnessioni.h"

QString ContestoStampaLibro::ParPers(const QString &sezione, const QString &chiave,
                                     const QString &predefinito) const
{
    // The menu answers this mark for a personal setting the user has not set.
    static const QString nonImpostato = QStringLiteral("§ç~$!^");
    if (!leggiParam)
        return predefinito;
    const QString v =
        leggiParam(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave, nonImpostato);
    return v.compare(nonImpostato, Qt::CaseInsensitive) == 0 ? predefinito : v;
}

DbDialetto::Motore ContestoStampaLibro::Motore() const
{
    return db ? db->MotoreDi(conn).value_or(DbDialetto::Motore::SQLite) : DbDialetto::Motore::SQLite;
}
