#pragma once
// Compiles script text, expressions and routine declarations into nodes.
// Scripts: global var and const sections, procedures and functions (callable
// before their text), and a main begin..end. block. Operator precedence is
// Pascal's: not and unary minus; * / div mod and shl shr; + - or xor;
// comparisons.
#include "report/engine/script/Expression.h"
#include "report/engine/script/ExpressionNodes.h"
#include "report/engine/script/FunctionDeclaration.h"
#include "report/engine/script/Lexer.h"
#include "report/engine/script/Operators.h"
#include "report/engine/script/Program.h"

#include <QHash>

namespace jx::script {

class ScriptHost;

using FunctionTable = QHash<QString, std::shared_ptr<const FunctionDeclaration>>;

struct CompileContext {
    std::shared_ptr<const Source> source;
    std::shared_ptr<Program> program; // globals and routines in reach (for scripts: the one being built)
    ScriptHost* host = nullptr;       // report variables and objects named in the text
    const FunctionTable* functions = nullptr;
};

class Parser {
public:
    explicit Parser(CompileContext context);

    // The whole script, into context.program.
    void parseProgram();
    // A single expression, with its aggregates.
    std::unique_ptr<Expression> parseExpression();
    // "function Name(params): Type" alone.
    Signature parseDeclaration();

private:
    struct Scope {
        Routine* routine = nullptr;
        QHash<QString, int> names;
    };

    // tokens
    void advance() { tok_ = lexer_.next(); }
    Token peek();
    [[noreturn]] void fail(int offset, const QString& detail) const;
    [[noreturn]] void expected(const QString& what) const;
    void expect(Tok kind, const char* what);
    QString expectIdentifier(const char* what);
    const Source* src() const { return context_.source.get(); }

    // declarations
    void collectHeadings();
    Signature parseHeading();
    // A type; arrays give their bounds and element type in `shape`.
    VarType parseTypeName(QString& name, ArrayShape* shape = nullptr);
    ExprPtr initialValue(VarType type, const ArrayShape& shape, int pos);
    Value parseConstantLiteral();
    void parseGlobalVars();
    void parseGlobalConsts();
    void declareGlobal(const QString& name, int pos, VarType type, bool isConstant, ExprPtr init);
    void parseRoutine();
    void parseLocalVars(Scope& scope, bool constants);
    void checkFree(const QString& name, int pos, const Scope* scope) const;

    // statements
    StmtPtr parseStatement();
    std::vector<StmtPtr> parseStatementList(std::initializer_list<Tok> terminators);
    StmtPtr parseCompound();
    StmtPtr parseIf();
    StmtPtr parseWhile();
    StmtPtr parseRepeat();
    StmtPtr parseFor();
    StmtPtr parseCase();
    StmtPtr parseExit();
    StmtPtr parseIncDec(bool decrement);
    StmtPtr parseWith();
    StmtPtr parseTry();
    StmtPtr parseRaise();
    StmtPtr parseSimpleStatement();
    StmtPtr loopBody();

    // expressions
    ExprPtr parseExpr();
    ExprPtr parseRelation();
    void countFactor();
    ExprPtr parseSimpleExpr();
    ExprPtr parseTerm();
    ExprPtr parseFactor();
    ExprPtr parsePrimary();
    ExprPtr parsePostfix(ExprPtr base);
    std::vector<ExprPtr> parseIndexes();
    ExprPtr parseSet();
    ExprPtr parseClassCheck(ExprPtr operand, bool cast);
    ExprPtr parseIdentifier();
    // with: the object of each open with-statement is kept in a hidden slot
    // of the routine (or of the script); names that are members of it refer
    // to them. The members are known while compiling when the object is a
    // report object or a part of one; otherwise names nothing else claims
    // are taken as members of the innermost one when run.
    struct WithScope {
        bool local = false;
        int slot = 0;
        const QMetaObject* meta = nullptr;
    };
    WithScope allocateWithSlot();
    ExprPtr withObject(const WithScope& with, int pos) const;
    const QMetaObject* staticMetaOf(const ExprNode& node) const;
    ExprPtr withMember(const Token& name, bool fallback);
    ExprPtr parseAngleReference();
    ExprPtr parseAggregate(const Token& name);
    std::vector<ExprPtr> parseArgs();
    std::vector<ExprPtr> parseArgsIfAny();
    void checkArity(const Token& name, int count, int min, int max) const;
    ExprPtr makeBinary(int pos, BinaryOp op, ExprPtr left, ExprPtr right);
    void checkCallArgs(const Token& name, const Signature& signature, const std::vector<ExprPtr>& args) const;

    CompileContext context_;
    Lexer lexer_;
    Token tok_;
    Scope* scope_ = nullptr;
    bool expressionMode_ = false;
    bool inAggregate_ = false;
    int loopDepth_ = 0;
    // Bounds on nesting and expression size keep compiling, running and
    // freeing the tree within the stack whatever the text holds.
    int exprNesting_ = 0;
    int factors_ = 0;
    int statementNesting_ = 0;
    std::vector<Routine*> routineOrder_;
    size_t nextRoutine_ = 0;
    std::vector<std::shared_ptr<const Aggregate>> aggregates_;
    std::vector<WithScope> withs_;
    // Names of the failures 'on E: Exception do' handlers are compiling.
    struct NamedSlot {
        QString key;
        WithScope slot;
    };
    std::vector<NamedSlot> exceptionNames_;
};

} // namespace jx::script
