#pragma once

#include <QString>

// What a final print of the register of 2024 (recupero false) or the recovery of its interrupted final
// print says, with its title, when it stops on a first page typed at or below the counter of the book
// its pages are numbered on (its own unless named).
inline QString PaginaGiaStampata(const QString &prefisso, bool recupero, int digitata, int ultima,
                                 const QString &prefPagine = {})
{
    return QStringLiteral("Registri IVA: ") +
           (recupero
                ? QStringLiteral("La stampa definitiva interrotta del registro \"%1\" non è stata ripresa: ")
                : QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita: "))
               .arg(prefisso) +
           QStringLiteral("la prima pagina indicata, %1, è già stata stampata: l'ultima pagina stampata del"
                          " registro \"%2\" dell'anno 2024 è la %3.\r\nIndicare una pagina successiva (la"
                          " prossima è la %4).")
               .arg(digitata)
               .arg(prefPagine.isEmpty() ? prefisso : prefPagine)
               .arg(ultima)
               .arg(ultima + 1);
}

// What the recovery of an interrupted final print of the register of 2024 says, with its title, when it
// stops on a first page typed below the dead print's first page on the book its pages are numbered on
// (its own unless named).
inline QString PrimaDellaInterrotta(const QString &prefisso, int digitata, int prima,
                                    const QString &prefPagine = {})
{
    return QStringLiteral(
               "Registri IVA: La stampa definitiva interrotta del registro \"%1\" non è stata ripresa:"
               " ")
               .arg(prefisso) +
           QStringLiteral(
               "la prima pagina indicata, %1, precede la %2, prima pagina della stampa interrotta sulle"
               " pagine del registro \"%3\" dell'anno 2024: i numeri delle pagine che quella stampa"
               " può aver già stampato tornerebbero a una stampa successiva, su altri fogli.\r\n"
               "Indicare la pagina %2 o una successiva.")
               .arg(digitata)
               .arg(prima)
               .arg(prefPagine.isEmpty() ? prefisso : prefPagine);
}
