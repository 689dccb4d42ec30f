#include <paramdb/database/connection_text.h>

#include <gtest/gtest.h>

namespace {

using namespace paramdb::database;

TEST(ConnectionText, GoodOnes) {
    struct Case {
        char const* text;
        char const* backend;
        char const* parameters;
        char const* set;
        int revision; // 0 for none
    };
    Case const cases[] = {
        {"sqlite3:bench.db", "sqlite3", "bench.db", "", 0},
        {"sqlite3:/a b/c=d.db#gear box@12", "sqlite3", "/a b/c=d.db", "gear box", 12},
        {"sqlite3:a#b/c.db", "sqlite3", "a#b/c.db", "", 0},
        {"sqlite3:a#b\\c.db#s", "sqlite3", "a#b\\c.db", "s", 0},
        {"sqlite3:a#b#c", "sqlite3", "a#b", "c", 0},
        {"sqlite3:C:\\x@y.db", "sqlite3", "C:\\x@y.db", "", 0},
        {"sqlite3:password=x", "sqlite3", "password=x", "", 0},
        {"postgresql:", "postgresql", "", "", 0},
        {"postgresql:host=db1 dbname=bench#s@2147483647", "postgresql", "host=db1 dbname=bench", "s",
         2147483647},
        {"postgresql:host=db1 passfile=/x user=password", "postgresql", "host=db1 passfile=/x user=password",
         "", 0},
        {"postgresql://op@db1:5432/bench?sslmode=require#s", "postgresql",
         "//op@db1:5432/bench?sslmode=require", "s", 0},
        {"postgresql://db1:5432/bench?application_name=a@b", "postgresql",
         "//db1:5432/bench?application_name=a@b", "", 0},
        {"postgresql://db1/100%?user=%zz%4", "postgresql", "//db1/100%?user=%zz%4", "", 0},
        {"odbc:DSN=bench", "odbc", "DSN=bench", "", 0},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_TRUE(IsConnectionText(test.text));
        auto const parsed = ParseConnectionText(test.text);
        ASSERT_TRUE(std::holds_alternative<ConnectionText>(parsed)) << std::get<std::string>(parsed);
        auto const& connection = std::get<ConnectionText>(parsed);
        EXPECT_EQ(connection.backend, test.backend);
        EXPECT_EQ(connection.parameters, test.parameters);
        EXPECT_EQ(connection.set, test.set);
        EXPECT_EQ(connection.revision.value_or(0), test.revision);
        EXPECT_EQ(connection.Place(), std::string(test.backend) + ":" + test.parameters);
    }
}

TEST(ConnectionText, Faults) {
    std::string const password =
        "a connection holds no password: the environment (PGPASSWORD) or a password file does";
    std::string const number = "a revision is a number from 1 to 2147483647";
    std::string const name = "the name of a set holds no control character and none of # @ / \\";
    struct Case {
        std::string text;
        std::string fault;
    };
    Case const cases[] = {
        {"", "a connection begins with the name of a database such as sqlite3: or postgresql:"},
        {"bench.db", "a connection begins with the name of a database such as sqlite3: or postgresql:"},
        {"sqlite3", "a connection begins with the name of a database such as sqlite3: or postgresql:"},
        {"sqlite3:", "the name of a file is missing behind sqlite3:"},
        {"sqlite3:#s", "the name of a file is missing behind sqlite3:"},
        {"sqlite3:a\"b", "the name of a SQLite file holds no double quote"},
        {std::string("sqlite3:a\0b", 11), "a connection holds no zero byte"},
        {"sqlite3:a#", "a set needs a name"},
        {"sqlite3:a#@1", "a set needs a name"},
        {"sqlite3:a#s@", number},
        {"sqlite3:a#s@0", number},
        {"sqlite3:a#s@-1", number},
        {"sqlite3:a#s@1x", number},
        {"sqlite3:a#s@2147483648", number},
        {"sqlite3:a#s@1@2", name},
        {"sqlite3:a#s\n", name},
        {"sqlite3:a#" + std::string(101, 's'), "the name of a set has 100 bytes at most"},
        {"postgresql:host=a password=secret", password},
        {"postgresql:host=a PassWord = 'secret'", password},
        {"postgresql:sslpassword=secret", password},
        {"postgresql://op:secret@db1/bench", password},
        {"postgresql://op@db1/bench?password=secret", password},
        {"postgresql://op@db1/bench?p%61ss%77ORD=secret", password},
        {"postgresql://op:sec?ret@db1/bench", password},
        {"postgresql://op:sec/ret@db1/bench", password},
        {"postgresql://op:secret=@db1/bench", password},
        {"odbc:DSN=a;PWD=secret", password},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.text);
        auto const parsed = ParseConnectionText(test.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(std::get<std::string>(parsed), test.fault);
        EXPECT_EQ(std::get<std::string>(parsed).find("secret"), std::string::npos);
    }
}

TEST(ConnectionText, FilesAreNone) {
    for (char const* const text :
         {"", "a.lake", "sqlite3", "sqlite:a.db", "C:\\a.lake", "/sqlite3:a", "http://a/b"})
        EXPECT_FALSE(IsConnectionText(text)) << text;
}

} // namespace
