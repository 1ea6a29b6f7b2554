// Fonts, painting and the print windows need an application; the tests run on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

namespace
{
class AmbienteQt : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "test_vat_registers";
            static char *argv[] = {nome, nullptr};
            m_app = new QApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
} // namespace
