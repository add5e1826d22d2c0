/** A team number as the arena counts it: 1 Chaos, 2 Order, 3 Balance; anything else is 0. @param {unknown} team */
export const teamNumber = (team) => (team === 1 || team === 2 || team === 3 ? team : 0);
