#pragma once
// The nodal system solved with its local unknowns eliminated first.
//
// A pipe that conducts too well to stay in the node block carries its flow as
// an unknown of its own (a branch): one row and one column that touch only its
// two end nodes. Left in the system, every pass that makes new branches makes
// a larger system with a new pattern, to be analysed afresh. Eliminated at
// assembly (the Schur complement of its diagonal entry), a branch adds to the
// entries its pipe had in the node block before it became one, so the pattern
// the sparse kit sees stays the same from pass to pass and from call to call,
// and the kit only refactors. The branch's value comes back from its own row
// once the nodes are solved.
#include "ma28.h"

#include <cstdint>
#include <vector>

namespace solver::REDUCCION {

// Structure of one reduction: its inputs, then for each kept entry and each
// fill product the slot of the reduced entry it adds to.
struct FormaReduccion {
    std::vector<int> ifil_, icol_;
    std::vector<char> elim_;
    std::vector<int> indice_, slot_;
    std::vector<int> rFil_, rCol_;
    // Per eliminated unknown: the other rows of its column and the other
    // columns of its row, as entry numbers (counting sort by unknown).
    std::vector<int> iniC_, entC_, iniR_, entR_;
    // The diagonal entry of each unknown (-1: none), and the unknowns that
    // could be eliminated by their diagonal values before those meeting
    // another one were kept: while these hold, so does the structure.
    std::vector<int> diagT_;
    std::vector<char> previa_;
    int m_ = 0;
};

// A solver of one kind of system (the first one, or the Newton ones): the
// kit and the structure of the last reduction, both kept for the next solve
// while the entries' pattern holds.
class Reductor : private FormaReduccion {
  public:
    ma28::Factorizacion kit;

    // Solves the n×n system of the coordinate entries (ifil[t], icol[t], v[t]),
    // 1-based and without duplicates, for the right-hand side in x[1..n]; the
    // solution replaces it. Unknown k with eliminable[k] is eliminated first
    // when its diagonal entry is finite and not zero and its row and column
    // meet no other eliminable unknown. Returns the kit's flag (0 on success); on a
    // failure x is left as it came.
    int Resuelve(int n, const std::vector<int>& ifil, const std::vector<int>& icol,
                 const std::vector<double>& v, const std::vector<char>& eliminable, std::vector<double>& x);

    // Forgets the structures and the kit's patterns met before the ones in use.
    void OlvidaGuardadas();
    // Forgets what the values decided: the kit's factors, with their pivot
    // orders, and the patterns kept with them. The next solve factorises as
    // in a freshly loaded library and gives its answer bit for bit. The
    // structures of the reductions stay, and so do the kit's analyses by
    // pattern: they depend on the entries' pattern alone, and a network solved
    // call after call meets the same patterns in every call.
    void Olvida();

  private:
    // The structures of the patterns met before. The pattern changes within
    // a call as branches appear and valves and hydrants change state, and a
    // network solved again and again (the random draws) goes through the same
    // few patterns in every call: each comes back without being rebuilt. The
    // least recently left go first.
    std::vector<FormaReduccion> guardadas_;
    static constexpr std::size_t MAX_GUARDADAS = 8;
    // Work of the structure: the eliminated unknowns asked for, diagonal
    // entries, contributions, their order by column, marks.
    std::vector<char> mascara_, previaNueva_;
    std::vector<int> diagNueva_, sigC_, sigR_;
    std::vector<int> cFil_, cCol_, porCol_, orden_, marca_, lugar_;
    std::vector<double> valores_, b_, xr_;

    // Takes up the structure of these inputs if it was met before.
    bool Recupera(const std::vector<int>& ifil, const std::vector<int>& icol);
    // The unknowns eliminable by their own diagonal values (in mascara_).
    void Divisibles(int n, const std::vector<double>& v, const std::vector<char>& eliminable,
                    const std::vector<int>& diag);

    bool Estructura(int n, const std::vector<int>& ifil, const std::vector<int>& icol,
                    const std::vector<double>& v, const std::vector<char>& eliminable);
};

} // namespace solver::REDUCCION
