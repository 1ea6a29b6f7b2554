#pragma once

#include <QtGlobal>
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>

// The backends a test's company lives on: the embedded SQLite file, or the server path, PostgreSQL
// through ODBC.
enum class MotoreProva { SQLite, PostgreSQL };

inline const char *NomeMotore(MotoreProva motore)
{
    return motore == MotoreProva::SQLite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(MotoreProva motore, std::ostream *os)
{
    *os << NomeMotore(motore);
}

// The server path is tested where SF_ODBC_CONNECT names a PostgreSQL database (scripts/pg-test).
inline bool PostgresDisponibile()
{
    return !qEnvironmentVariableIsEmpty("SF_ODBC_CONNECT");
}

// Why a test of the server path did not run.
inline constexpr const char *SenzaPostgres = "SF_ODBC_CONNECT not set: no PostgreSQL for the server path";

// An enumeration of a fixture's own with the same two backends: its cases keep the names they had.
template <class T>
concept MotoreProprio = std::is_enum_v<T> && requires
{
    T::PostgreSQL;
};

// A case of a table that holds its backend in its field motore.
template <class T>
concept CasoConMotore = std::convertible_to<decltype(T::motore), MotoreProva>;

// The backend of a case, however its table gives it: the backend alone, "on PostgreSQL" as a bool, a
// member of a tuple of cases, or the case's field motore.
template <MotoreProprio Proprio> MotoreProva MotoreDi(Proprio motore)
{
    return motore == Proprio::PostgreSQL ? MotoreProva::PostgreSQL : MotoreProva::SQLite;
}
inline MotoreProva MotoreDi(bool suPostgres)
{
    return suPostgres ? MotoreProva::PostgreSQL : MotoreProva::SQLite;
}
template <class... Parti> MotoreProva MotoreDi(const std::tuple<Parti...> &caso)
{
    return std::get<MotoreProva>(caso);
}
template <CasoConMotore Caso> MotoreProva MotoreDi(const Caso &caso)
{
    return caso.motore;
}

// A fixture over a table of cases, each on a backend: a case on PostgreSQL skips without a server,
// before anything of the fixture is set up; PreparaCaso sets it up (by default as Base does).
template <class Caso, class Base = testing::Test>
class SuMotore : public Base, public testing::WithParamInterface<Caso>
{
protected:
    using Base::Base;

    static MotoreProva MotoreDelCaso() { return MotoreDi(SuMotore::GetParam()); }

    void SetUp() override
    {
        if (MotoreDelCaso() == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        PreparaCaso();
    }
    virtual void PreparaCaso() { Base::SetUp(); }
};

// A test that needs the server path whatever its case: it skips without one, before PreparaCaso.
class ConPostgres : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        PreparaCaso();
    }
    virtual void PreparaCaso() {}
};

// The name of a case that is its backend alone: "SQLite" or "PostgreSQL".
struct NomeDelMotore {
    template <class Caso> std::string operator()(const testing::TestParamInfo<Caso> &info) const
    {
        return NomeMotore(MotoreDi(info.param));
    }
};

// The name of a case of a tuple whose first member names it, followed by "PostgreSQL" on the server.
struct NomeDelCaso {
    template <class... Parti>
    std::string operator()(const testing::TestParamInfo<std::tuple<Parti...>> &info) const
    {
        return std::string(std::get<0>(info.param).nome) +
               (MotoreDi(info.param) == MotoreProva::PostgreSQL ? "PostgreSQL" : "");
    }
};
