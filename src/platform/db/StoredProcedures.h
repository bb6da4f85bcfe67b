#pragma once

#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace wk {

class Connection;

// The stored procedures the program calls on a company database, as C++
// routines registered by name (compared without regard to case). A routine
// runs on the caller's connection, inside the caller's transaction, so it
// commits or rolls back with it. Areas register their procedures at start-up.
//
// A routine takes its values in one of two ways: a plain list of input values
// (Routine), or a list of parameters with directions (ParameterRoutine), bound
// by position as the caller lists them: RETURN_VALUE first when the caller
// asks for it, then the inputs, and output parameters such as @Existencia,
// which the routine writes and the caller reads back. Either kind can be
// called either way: a plain list reaches a parameter routine as inputs, and
// a parameter list reaches a plain routine as the values of its inputs.
class StoredProcedures
{
public:
    // What a routine hands back: rows (when it returns a result set), its
    // return value (RETURN_VALUE) and, on failure, the error.
    struct Result
    {
        QStringList columns;
        QList<QVariantList> rows;
        ErrorInfo error;
        int returnValue = 0;
    };

    enum class Direction { Input, Output, InputOutput, ReturnValue };
    // One parameter of a call. The name is the procedure's own ("@Produto",
    // "RETURN_VALUE"); binding is by position, as in the list.
    struct Parameter
    {
        QString name;
        Direction direction = Direction::Input;
        QVariant value;

        bool isInput() const { return direction == Direction::Input || direction == Direction::InputOutput; }
        bool isOutput() const { return direction != Direction::Input; }
    };
    using Parameters = QList<Parameter>;

    // Returns false on failure with result->error set (or the connection's
    // lastError when left empty).
    using Routine = std::function<bool(Connection &connection, const QVariantList &params, Result *result)>;
    // The same with parameters: the routine reads its inputs and writes its
    // outputs (Output and InputOutput) in `params`. A routine may refuse a
    // list that does not have the parameters it takes. RETURN_VALUE is
    // filled from result->returnValue by the call.
    using ParameterRoutine = std::function<bool(Connection &connection, Parameters &params, Result *result)>;

    // Adds or replaces the routine of `name`.
    static void add(const QString &name, Routine routine);
    static void add(const QString &name, ParameterRoutine routine);
    static void remove(const QString &name);
    static bool contains(const QString &name);
    // The routine of `name` taking plain values (empty when none).
    static Routine find(const QString &name);
    // The routine of `name` taking parameters (empty when none).
    static ParameterRoutine findWithParameters(const QString &name);
    // The values of the inputs of `params`, in order.
    static QVariantList inputValues(const Parameters &params);
    static QStringList names();
};

} // namespace wk
