// Record-type instances through the registered entry points: lists, walks, deletion, handles, text.
#include <functional>
#include <vector>

#include "compiled_data.h"
#include "core_test_support.h"

using namespace core_test;

namespace {

// Fixture that resolves the object entry points by their registered names and defines T, a record
// type whose instances each test creates, links, walks and deletes.
class Objects : public CoreTest {
protected:
    RtObject* (*objNew)(ObjType*) = registered<RtObject*(ObjType*)>("_vnObjNew");
    void (*objDelete)(RtObject*) = registered<void(RtObject*)>("_vnObjDelete");
    void (*deleteEach)(ObjType*) = registered<void(ObjType*)>("_vnObjDeleteEach");
    void (*release)(RtObject*) = registered<void(RtObject*)>("_vnObjRelease");
    void (*store)(RtObject**, RtObject*) = registered<void(RtObject**, RtObject*)>("_vnObjStore");
    int (*compare)(RtObject*, RtObject*) = registered<int(RtObject*, RtObject*)>("_vnObjCompare");
    RtObject* (*next)(RtObject*) = registered<RtObject*(RtObject*)>("_vnObjNext");
    RtObject* (*prev)(RtObject*) = registered<RtObject*(RtObject*)>("_vnObjPrev");
    RtObject* (*first)(ObjType*) = registered<RtObject*(ObjType*)>("_vnObjFirst");
    RtObject* (*last)(ObjType*) = registered<RtObject*(ObjType*)>("_vnObjLast");
    void (*insBefore)(RtObject*, RtObject*) = registered<void(RtObject*, RtObject*)>("_vnObjInsBefore");
    void (*insAfter)(RtObject*, RtObject*) = registered<void(RtObject*, RtObject*)>("_vnObjInsAfter");
    int (*eachFirst)(RtObject**, ObjType*) = registered<int(RtObject**, ObjType*)>("_vnObjEachFirst");
    int (*eachNext)(RtObject**) = registered<int(RtObject**)>("_vnObjEachNext");
    RtString* (*toStr)(RtObject*) = registered<RtString*(RtObject*)>("_vnObjToStr");
    int (*toHandle)(RtObject*) = registered<int(RtObject*)>("_vnObjToHandle");
    RtObject* (*fromHandle)(int, ObjType*) = registered<RtObject*(int, ObjType*)>("_vnObjFromHandle");

    // Type T: an int id and a link to another T.
    TypeDescriptor<2> t{{intRecord(), nullptr}};

    void SetUp() override {
        CoreTest::SetUp();
        // T's second field is a link to T itself; its type is set here from t.record(), before any
        // instance is made.
        t.fieldTypes[1] = t.record();
    }

    RtObject* newT(int id) {
        RtObject* object = objNew(t.get());
        // Fields are raw 32-bit words, so the id is stored as its bit pattern.
        object->fields[0] = static_cast<uint32_t>(id);
        return object;
    }

    // Writing through store rather than assigning the field makes the link hold a reference the
    // way a variable does. Such a link can keep a deleted instance's slot unreleased, as
    // DeleteEachFollowsOnlyNodesStillListed relies on.
    void link(RtObject* from, RtObject* to) { store(reinterpret_cast<RtObject**>(&from->fields[1]), to); }

    // The ids met walking forwards from First, and backwards from Last (reversed), which must agree.
    std::vector<int> walk() {
        std::vector<int> forwards, backwards;
        for (RtObject* o = first(t.get()); o; o = next(o)) forwards.push_back(static_cast<int>(o->fields[0]));
        for (RtObject* o = last(t.get()); o; o = prev(o)) backwards.insert(backwards.begin(), static_cast<int>(o->fields[0]));
        EXPECT_EQ(forwards, backwards);
        return forwards;
    }

    // A For Each loop over T whose body is given the loop variable.
    template <class Body>
    std::vector<int> forEach(Body body) {
        std::vector<int> visited;
        RtObject* variable = nullptr;
        // eachFirst loads the first listed instance into the variable and returns nonzero if there
        // is one. eachNext moves on from whatever the variable holds, and the variable must be
        // null once the loop ends.
        for (int more = eachFirst(&variable, t.get()); more; more = eachNext(&variable)) {
            visited.push_back(static_cast<int>(variable->fields[0]));
            body(variable);
        }
        EXPECT_EQ(variable, nullptr);
        return visited;
    }
};

using Ids = std::vector<int>;

}  // namespace

TEST_F(Objects, ListOrderAndMoves) {
    RtObject *a = newT(1), *b = newT(2), *c = newT(3);
    EXPECT_EQ(walk(), (Ids{1, 2, 3}));
    // New instances join at the end of the list. insBefore(c, a) moves c in front of a, and
    // insAfter(c, b) then moves it back behind b.
    insBefore(c, a);
    EXPECT_EQ(walk(), (Ids{3, 1, 2}));
    EXPECT_EQ(last(t.get()), b);
    insAfter(c, b);
    EXPECT_EQ(walk(), (Ids{1, 2, 3}));
    // Inserting an instance before or after itself leaves the order unchanged.
    insAfter(a, a);
    insBefore(b, b);
    EXPECT_EQ(walk(), (Ids{1, 2, 3}));
    // Moving a behind the last instance, c, gives 2, 3, 1.
    insAfter(a, c);
    EXPECT_EQ(walk(), (Ids{2, 3, 1}));
    deleteEach(t.get());
    EXPECT_EQ(walk(), Ids{});
    EXPECT_EQ(first(t.get()), nullptr);
}

TEST_F(Objects, DeletedButReferencedInstanceIsSkipped) {
    RtObject* a = newT(1);
    RtObject* b = newT(2);
    newT(3);
    int handle = toHandle(b);
    RtObject* variable = nullptr;
    store(&variable, b);
    // After the delete, the variable still holds b's pointer, but every command treats it as null.
    // It compares equal to null and unequal to a, prints as "[NULL]" and has handle 0, and b's old
    // handle no longer resolves.
    objDelete(b);
    EXPECT_EQ(walk(), (Ids{1, 3}));
    EXPECT_EQ(compare(variable, nullptr), 0);
    EXPECT_EQ(compare(nullptr, variable), 0);
    EXPECT_EQ(compare(variable, a), 1);
    EXPECT_EQ(take(toStr(variable)), "[NULL]");
    EXPECT_EQ(fromHandle(handle, t.get()), nullptr);
    EXPECT_EQ(toHandle(variable), 0);
    // The active count covers instances 1 and 3 only. The unreleased count also includes b, until
    // a null is stored into the variable.
    EXPECT_EQ(activeObjectCount(), 2);
    EXPECT_EQ(unreleasedObjectCount(), 3);  // the variable keeps its slot
    objDelete(variable);                    // deleting again does nothing
    store(&variable, nullptr);
    EXPECT_EQ(unreleasedObjectCount(), 2);
    EXPECT_EQ(compare(a, a), 0);
    EXPECT_EQ(compare(nullptr, nullptr), 0);
    deleteEach(t.get());
}

TEST_F(Objects, DeletingEveryInstanceInsideForEach) {
    for (int id = 1; id <= 5; ++id) newT(id);
    // Deleting the current instance does not stop the loop from reaching the next one, and no slot
    // is left unreleased afterwards.
    EXPECT_EQ(forEach([&](RtObject* current) { objDelete(current); }), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(), Ids{});
    EXPECT_EQ(activeObjectCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
}

TEST_F(Objects, ForEachSkipsWhatItsBodyDeletesAhead) {
    for (int id = 1; id <= 6; ++id) newT(id);
    // Deleting the current instance and the one after it: the loop meets only 1, 3, 5.
    auto visited = forEach([&](RtObject* current) {
        // following is read before either delete, so each pass removes a pair: 1 and 2, then 3 and
        // 4, then 5 and 6.
        RtObject* following = next(current);
        objDelete(current);
        objDelete(following);
    });
    EXPECT_EQ(visited, (Ids{1, 3, 5}));
    EXPECT_EQ(activeObjectCount(), 0);
}

TEST_F(Objects, ForEachEndsWhenItsBodyClearsTheVariable) {
    newT(1);
    newT(2);
    RtObject* variable = nullptr;
    ASSERT_EQ(eachFirst(&variable, t.get()), 1);
    // Clearing the variable ends the loop even though instance 2 is still listed.
    store(&variable, nullptr);
    EXPECT_EQ(eachNext(&variable), 0);
    deleteEach(t.get());
}

TEST_F(Objects, DeleteEachFollowsOnlyNodesStillListed) {
    // B is deleted but kept alive by A's link alone; deleting A lets B's slot go in the middle of the walk,
    // and the walk must still reach C.
    RtObject* a = newT(1);
    RtObject* b = newT(2);
    newT(3);
    link(a, b);
    objDelete(b);
    EXPECT_EQ(unreleasedObjectCount(), 3);
    deleteEach(t.get());
    EXPECT_EQ(walk(), Ids{});
    EXPECT_EQ(activeObjectCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
    // The freed slots are sound: the type can be filled and emptied again.
    for (int id = 1; id <= 3; ++id) link(newT(id), nullptr);
    EXPECT_EQ(walk(), (Ids{1, 2, 3}));
    deleteEach(t.get());
}

TEST_F(Objects, NullArgumentsRaiseObjectDoesNotExist) {
    RtObject* a = newT(1);
    const std::function<void()> calls[] = {
        [&] { next(nullptr); },         [&] { prev(nullptr); },
        [&] { insBefore(nullptr, a); }, [&] { insBefore(a, nullptr); },
        [&] { insAfter(nullptr, a); },  [&] { insAfter(a, nullptr); },
        [&] { registered<void()>("_vnNullObjEx")(); },
    };
    // Every call raises the same error, and the failed insertions leave the list as it was.
    for (const auto& call : calls) EXPECT_EQ(runtimeErrorOf(call).value_or("none"), "Object does not exist");
    EXPECT_EQ(walk(), Ids{1});
    objDelete(a);
}

TEST_F(Objects, Handles) {
    RtObject *a = newT(1), *b = newT(2);
    int handleA = toHandle(a);
    // Handles are above zero, stay the same for an instance, and are handed out in order, so b
    // gets the next number.
    EXPECT_GT(handleA, 0);
    EXPECT_EQ(toHandle(a), handleA);
    EXPECT_EQ(toHandle(b), handleA + 1);
    EXPECT_EQ(toHandle(nullptr), 0);
    EXPECT_EQ(fromHandle(handleA, t.get()), a);
    TypeDescriptor<1> other({intRecord()});
    // A handle resolves only under the type it was made for.
    EXPECT_EQ(fromHandle(handleA, other.get()), nullptr);
    EXPECT_EQ(fromHandle(handleA + 2, t.get()), nullptr);
    EXPECT_EQ(fromHandle(0, t.get()), nullptr);
    objDelete(a);
    EXPECT_EQ(fromHandle(handleA, t.get()), nullptr);
    RtObject* c = newT(3);  // may reuse a's slot, never a's handle
    // Handle numbers are never reused: c gets the number after b's even if it takes a's slot.
    EXPECT_EQ(toHandle(c), handleA + 2);
    EXPECT_EQ(fromHandle(handleA, t.get()), nullptr);
    deleteEach(t.get());
}

TEST_F(Objects, TextForm) {
    static TypeDescriptor<4> mixed({intRecord(), floatRecord(), stringRecord(), nullptr});
    mixed.fieldTypes[3] = mixed.record();
    RtObject* o = objNew(mixed.get());
    o->fields[0] = 1;
    o->fields[1] = floatBits(2.5f);
    o->fields[2] = reinterpret_cast<uint32_t>(newString("a"));
    // The fields are shown in order: the int, the float as 2.5, the string quoted, and the null
    // link as [NULL].
    EXPECT_EQ(take(toStr(o)), "[1,2.5,\"a\",[NULL]]");
    // The link now points back at the instance being printed, so it shows as [ROOT] instead of
    // recursing.
    store(reinterpret_cast<RtObject**>(&o->fields[3]), o);
    // The string is released before its field is cleared, so objDelete does not release it a
    // second time; a zero string field prints as "".
    releaseString(reinterpret_cast<RtString*>(o->fields[2]));
    o->fields[2] = 0;
    EXPECT_EQ(take(toStr(o)), "[1,2.5,\"\",[ROOT]]");
    EXPECT_EQ(take(toStr(nullptr)), "[NULL]");
    objDelete(o);  // its link to itself goes with it

    static VectorType three{VectorTag, 3, intRecord()};
    static TypeDescriptor<2> withVector({intRecord(), &three.tag});
    RtObject* v = objNew(withVector.get());
    EXPECT_EQ(take(toStr(v)), "[0,???]");
    objDelete(v);
}

TEST_F(Objects, TextStopsBelowEightLevels) {
    // Nine instances, each linking to the next: the ninth level shows as "....".
    RtObject* levels[9];
    for (int i = 0; i < 9; ++i) levels[i] = newT(i + 1);
    for (int i = 0; i < 8; ++i) link(levels[i], levels[i + 1]);
    // Printing stops after eight nested records: from instance 1, the ninth level (instance 9)
    // shows as "....".
    EXPECT_EQ(take(toStr(levels[0])), "[1,[2,[3,[4,[5,[6,[7,[8,....]]]]]]]]");
    EXPECT_EQ(take(toStr(levels[7])), "[8,[9,[NULL]]]");
    link(levels[8], levels[0]);  // a cycle through the root
    // Following the cycle from 8 passes 9 and then 1 through 6 before the depth limit. [ROOT]
    // appears only when a link returns to the instance whose text is being built, as with 2
    // linking back to 1 below.
    EXPECT_EQ(take(toStr(levels[7])), "[8,[9,[1,[2,[3,[4,[5,[6,....]]]]]]]]");
    EXPECT_EQ(take(toStr(levels[8])), "[9,[1,[2,[3,[4,[5,[6,[7,....]]]]]]]]");
    link(levels[1], levels[0]);
    EXPECT_EQ(take(toStr(levels[0])), "[1,[2,[ROOT]]]");
    deleteEach(t.get());
}

TEST_F(Objects, FieldsAreFreedWithTheInstance) {
    static VectorType names{VectorTag, 4, stringRecord()};
    static TypeDescriptor<2> holder({stringRecord(), &names.tag});
    int strings = activeStringCount();
    RtObject* o = objNew(holder.get());
    // A new instance starts with its string field zero. Its vector is a separately tracked block
    // of four zeroed entries.
    EXPECT_EQ(o->fields[0], 0u);
    auto* vector = reinterpret_cast<uint32_t*>(o->fields[1]);
    ASSERT_NE(vector, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vector[i], 0u);
    o->fields[0] = reinterpret_cast<uint32_t>(newString("name"));
    vector[3] = reinterpret_cast<uint32_t>(newString("inner"));
    size_t blocks = trackedBlockCount();
    // Deleting the instance releases both strings, including the one inside the vector, and frees
    // the vector's block.
    objDelete(o);
    EXPECT_EQ(activeStringCount(), strings);
    EXPECT_EQ(trackedBlockCount(), blocks - 1);  // the vector's block
}

TEST_F(Objects, A513thInstanceTakesASecondBlock) {
    size_t blocks = trackedBlockCount();
    // One block holds 512 instances of T, so the 513th needs a second block. After DeleteEach, 513
    // new instances fit in the same two blocks.
    for (int id = 0; id < 512; ++id) newT(id);
    EXPECT_EQ(trackedBlockCount(), blocks + 1);
    newT(512);
    EXPECT_EQ(trackedBlockCount(), blocks + 2);
    EXPECT_EQ(walk().size(), 513u);
    deleteEach(t.get());
    for (int id = 0; id < 513; ++id) newT(id);  // the freed slots are reused
    EXPECT_EQ(trackedBlockCount(), blocks + 2);
    deleteEach(t.get());
}

TEST_F(Objects, DestructionEmptiesTheTypeLists) {
    newT(1);
    newT(2);
    // basic_destroy releases every instance and block. After basic_create, the type's list starts
    // empty and accepts instances again.
    basic_destroy();
    EXPECT_EQ(activeObjectCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
    EXPECT_EQ(trackedBlockCount(), 0u);
    ASSERT_TRUE(basic_create());
    EXPECT_EQ(first(t.get()), nullptr);  // the descriptor no longer points into freed memory
    newT(3);
    EXPECT_EQ(walk(), Ids{3});
    deleteEach(t.get());
}
