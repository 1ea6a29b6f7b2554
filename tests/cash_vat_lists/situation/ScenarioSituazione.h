#pragma once

#include "ContabilitaCassa.h"

// The cash-basis register of a small firm at the end of 2024, as the engine leaves it, for the
// situation print. Each collection's split is the scorporo of the amount at the invoice's rate
// (art. 27 DPR 633/1972); the VAT falls due when collected or paid, at the latest one year after
// the invoice (art. 32-bis D.L. 83/2012). Suppliers Alfa and Beta (kind "2"), customers Gamma
// and Delta (kind "3"); books A and V of activity 01, V2 of activity 02.
//
// Purchases:
// - FA/15 from Alfa of 05/03/2024, 1.000,00 + 220,00, 610,00 paid on 15/03/2024 (500,00 + 110,00);
// - 123 (no prefix) from Beta of 01/03/2023, 2.000,00 + 440,00, never paid: its VAT fell due on
//   01/03/2024 by the one-year term;
// - 77 (no prefix) from Alfa of 10/10/2024, 300,00 + 66,00, open.
// Sales:
// - V/7 to Gamma of 20/02/2024, 2.000,00 + 440,00, 1.220,00 collected on 12/03/2024 and 1.220,00
//   on 10/01/2025 (VAT of 2025): settled, but half of it only after the year;
// - V/9 to Delta of 28/02/2024, 500,00 + 110,00 less a credit note of 2024 of 100,00 + 22,00,
//   244,00 collected on 05/03/2024 (200,00 + 44,00);
// - V/1 to Gamma of 15/03/2023, 1.000,00 + 220,00 plus a debit note of 2024 (VAT year left
//   empty: the year of its date) of 100,00 + 22,00, 610,00 collected on 20/04/2023 and 732,00
//   on 10/05/2024 (600,00 + 132,00): settled;
// - 5 (no prefix) to Delta of 01/12/2024, 100,00 + 22,00, open; the simulation copied it and
//   collected 61,00 on 20/12/2024 (50,00 + 11,00) in the working twins;
// - V/20 to Gamma of 05/12/2024 in book V2, 400,00 + 88,00, registered only by the simulation;
// - V/3 to Delta of 10/06/2022, 100,00 + 22,00, still open: too old to be listed.
namespace ScenarioSituazione
{

struct Fatture {
    int fa15, b123, a77, v7, v9, v1, v5, v20, v3;
};
Fatture Fine2024(ContabilitaCassa &c);

} // namespace ScenarioSituazione
