#include "platform/db/PostgresDialect.h"

#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <QRegularExpression>
#include <QSet>

namespace wk {

// Who may do what in a company database (PostgreSQL). Everything in it
// belongs to the owner's role, which the logins that administer the server
// are members of and no company login is; the company logins' group holds
// row rights only, so nothing a company login does runs later with another
// login's rights (it can plant no function, trigger or table). The role
// names are the program's own constants; every statement below is the
// program's text, with no outside value in it.

namespace {

QString quoted(const QString &name)
{
    QString body = name;
    body.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + body + QLatin1Char('"');
}

// A role name written inside a DO block's text: a plain lower-case name.
QString literal(const QString &name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

bool runAll(Connection &connection, const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (!connection.execute(statement))
            return false;
    }
    return true;
}

// Makes `role` (NOLOGIN) when the server lacks it.
QString roleWhenMissing(const QString &role)
{
    return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = %1) THEN"
                          " CREATE ROLE %2 NOLOGIN; END IF;")
        .arg(literal(role), quoted(role));
}

// Makes `role` when missing as the session's own login, which may create
// roles, from inside a schema change (whose owner's role may not), and
// takes the role the session acted as back. Another session may make it at
// the same moment: its role stands (and the failed block's SET is undone).
QString roleWhenMissingAsLogin(const QString &role)
{
    return QStringLiteral("DO $wk$ DECLARE acting name := current_user; BEGIN"
                          " IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = %1) THEN"
                          "   BEGIN"
                          "     SET ROLE NONE; CREATE ROLE %2 NOLOGIN;"
                          "     IF acting <> session_user THEN EXECUTE format('SET ROLE %I', acting); END IF;"
                          "   EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;"
                          "   END;"
                          " END IF; END $wk$")
        .arg(literal(role), quoted(role));
}

// Makes the session's own login a member of `role` when it is not one.
QString memberWhenNot(const QString &role)
{
    return QStringLiteral("IF NOT pg_catalog.pg_has_role(session_user, %1, 'MEMBER') THEN"
                          " EXECUTE format('GRANT %I TO %I', %1, session_user); END IF;")
        .arg(literal(role));
}

bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

bool PostgresDialect::beginSchemaChange(Connection &connection) const
{
    return connection.execute(QStringLiteral("SET ROLE %1").arg(quoted(ServerCatalog::kPostgresOwnerRole)));
}

bool PostgresDialect::endSchemaChange(Connection &connection) const
{
    // NONE, not RESET: a database of the first companies sets a role of its
    // own, which RESET would take again.
    return connection.execute(QStringLiteral("SET ROLE NONE"));
}

bool PostgresDialect::secureDatabase(Connection &connection) const
{
    const QString owner = ServerCatalog::kPostgresOwnerRole;
    const QString group = ServerCatalog::kPostgresGroupRole;
    // As the login itself: the owner's role is given to it, and what the
    // group owned (the first companies' form, whose sessions all acted as
    // the group) is handed to the owner, the database itself included.
    const QString roles =
        QStringLiteral("DO $wk$ DECLARE base oid; grupo oid; o record; BEGIN ")
        + roleWhenMissing(owner) + roleWhenMissing(group) + memberWhenNot(owner)
        + QStringLiteral(
              "SELECT oid INTO base FROM pg_catalog.pg_database WHERE datname = current_database();"
              " SELECT oid INTO grupo FROM pg_catalog.pg_roles WHERE rolname = %1;"
              " IF EXISTS (SELECT 1 FROM pg_catalog.pg_database WHERE oid = base AND datdba = grupo)"
              "    OR EXISTS (SELECT 1 FROM pg_catalog.pg_shdepend"
              "               WHERE refobjid = grupo AND deptype = 'o' AND dbid = base) THEN ")
              .arg(literal(group))
        + memberWhenNot(group)
        + QStringLiteral(" EXECUTE format('REASSIGN OWNED BY %I TO %I', %1, %2); END IF;"
                         // What the administering login made in the schema by hand goes to the owner too.
                         " FOR o IN SELECT c.oid::regclass::text AS nome, c.relkind FROM pg_catalog.pg_class c"
                         "          JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                         "          WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'S')"
                         "            AND c.relowner = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = session_user)"
                         "            AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_class'::regclass"
                         "                            AND d.objid = c.oid AND d.deptype IN ('a', 'i')) LOOP"
                         "   EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.relkind WHEN 'v' THEN 'VIEW'"
                         "     WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, o.nome, %2);"
                         " END LOOP;"
                         " FOR o IN SELECT p.oid::regprocedure::text AS nome FROM pg_catalog.pg_proc p"
                         "          JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                         "          WHERE n.nspname = 'public'"
                         "            AND p.proowner = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = session_user)"
                         "            AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_proc'::regclass"
                         "                            AND d.objid = p.oid AND d.deptype = 'e') LOOP"
                         "   EXECUTE format('ALTER ROUTINE %s OWNER TO %I', o.nome, %2);"
                         " END LOOP;"
                         " IF EXISTS (SELECT 1 FROM pg_catalog.pg_db_role_setting s, unnest(s.setconfig) AS c"
                         "            WHERE s.setdatabase = base AND s.setrole = 0 AND c LIKE 'role=%') THEN"
                         "   EXECUTE format('ALTER DATABASE %I RESET role', current_database()); END IF;"
                         " END $wk$")
              .arg(literal(group), literal(owner));
    return runAll(connection,
                  {QStringLiteral("SET ROLE NONE"), roles,
                   // Nothing a company login makes lives on in the schema.
                   QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
                   QStringLiteral("REVOKE CREATE ON SCHEMA public FROM %1").arg(quoted(group)),
                   QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(quoted(group)),
                   // Tables and sequences the owner adds later come with the
                   // company logins' row rights.
                   QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public"
                                  " GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %2")
                       .arg(quoted(owner), quoted(group)),
                   QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public"
                                  " GRANT USAGE, SELECT ON SEQUENCES TO %2")
                       .arg(quoted(owner), quoted(group))});
}

bool PostgresDialect::grantUserRights(Connection &connection, const QList<TableSpec> &tables) const
{
    const QString group = quoted(ServerCatalog::kPostgresGroupRole);
    // Every table, view and sequence of the schema's owner (one made in it
    // by hand under another login is that login's to share).
    QStringList statements{QStringLiteral(
        "DO $wk$ DECLARE o record; BEGIN"
        " FOR o IN SELECT c.relname, c.relkind FROM pg_catalog.pg_class c"
        "          JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        "          WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')"
        "            AND pg_catalog.pg_has_role(current_user, c.relowner, 'USAGE') LOOP"
        "   IF o.relkind = 'S' THEN"
        "     EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE public.%I TO %I', o.relname, %1);"
        "   ELSE"
        "     EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE public.%I TO %I', o.relname, %1);"
        "   END IF;"
        " END LOOP; END $wk$")
                                       .arg(literal(ServerCatalog::kPostgresGroupRole))};
    for (const TableSpec &table : tables) {
        QStringList secrets;
        QSet<QString> readers;
        for (const ColumnSpec &column : table.columns) {
            if (column.readersRole.isEmpty())
                continue;
            if (!plainName(column.name))
                return false;
            secrets << literal(column.name.toLower());
            readers.insert(column.readersRole.toLower());
        }
        if (!table.readOnlyForUsers && readers.isEmpty())
            continue;
        if (!plainName(table.name))
            return false;
        connection.clearError();
        if (!tableExists(connection, table.name)) {
            if (connection.lastError())
                return false;
            continue;
        }
        const QString name = table.name.toLower();
        if (table.readOnlyForUsers)
            statements << QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON TABLE %1 FROM %2").arg(name, group);
        if (readers.isEmpty())
            continue;
        // The table's secrets are read by their readers' role and the
        // owner alone; the company logins read every other column the table
        // has (one added later is granted by the next call).
        statements << QStringLiteral("REVOKE SELECT ON TABLE %1 FROM %2").arg(name, group)
                   << QStringLiteral("DO $wk$ DECLARE readable text; BEGIN"
                                     " SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO readable"
                                     " FROM pg_catalog.pg_attribute a"
                                     " WHERE a.attrelid = 'public.%1'::regclass AND a.attnum > 0"
                                     "   AND NOT a.attisdropped AND a.attname <> ALL (ARRAY[%2]::name[]);"
                                     " IF readable IS NOT NULL THEN"
                                     "   EXECUTE format('GRANT SELECT (%s) ON TABLE public.%I TO %I', readable, %3, %4);"
                                     " END IF; END $wk$")
                          .arg(name, secrets.join(QStringLiteral(", ")), literal(name),
                               literal(ServerCatalog::kPostgresGroupRole));
        for (const QString &role : readers) {
            if (!plainName(role))
                return false;
            statements << roleWhenMissingAsLogin(role)
                       << QStringLiteral("GRANT SELECT ON TABLE %1 TO %2").arg(name, quoted(role));
        }
    }
    return runAll(connection, statements);
}

bool PostgresDialect::holdsOnlyRowRights(Connection &connection, bool *only, QString *login) const
{
    *only = false;
    connection.clearError();
    // session_user: what a SET ROLE inside the work could take back.
    const QVariant more = connection.scalar(
        QStringLiteral("SELECT r.rolsuper OR r.rolcreatedb OR r.rolcreaterole OR r.rolreplication OR r.rolbypassrls"
                       " OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles o WHERE o.rolname = ?"
                       "            AND pg_catalog.pg_has_role(r.oid, o.oid, 'MEMBER'))"
                       " OR pg_catalog.pg_has_role(r.oid, (SELECT datdba FROM pg_catalog.pg_database"
                       "                                   WHERE datname = current_database()), 'MEMBER')"
                       " FROM pg_catalog.pg_roles r WHERE r.rolname = session_user"),
        {ServerCatalog::kPostgresOwnerRole});
    if (connection.lastError() || !more.isValid())
        return false;
    if (login)
        *login = connection.scalar(QStringLiteral("SELECT session_user")).toString();
    *only = !more.toBool();
    return !connection.lastError();
}

} // namespace wk
