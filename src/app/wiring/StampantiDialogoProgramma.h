#pragma once

#include "ServiziStampantiDialogo.h"

// The destination dialog's printers as the printer library sees them: this session's printers,
// the program's own default printer and the session form of names. Trays and paper sizes stay
// the plain driver queries.
class StampantiDialogoProgramma : public ServiziStampantiDialogo
{
public:
    std::optional<QList<StampanteDialogo>> ListaStampanti() override;
    QList<StampanteDialogo> StampantiSistema() override;
    StampanteDialogo StampanteCorrente() override;
    bool Installata(const QString &psNome) override;
    std::optional<StampanteDialogo> LeggiStampanteDef(QString &psNomeMancante) override;
    std::optional<StampanteDialogo> UsaStampanteDef(QString &psNomeMancante, bool &pbAgito) override;
    bool StampanteImpostata() override;
    bool StampAltraSess(const QString &psNome) override;
    bool ImpostaStampanteNome(const QString &psNome, const QString &psNomeAttuale) override;
    void MsgStampanteDef(const QString &psChiave, const QString &psNome, const QString &psSezione) override;
    QString NomeStampPerIni(const QString &psNome) override;
    bool StampanteRete(const StampanteDialogo &pgStampante) override;
};
