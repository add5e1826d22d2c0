export { showStudy } from './study-screen.js';
export { showCreateCharacter } from './create-character.js';
export { playCharacter } from './play-character.js';
export { showSpellbook } from './spellbook.js';
export { enterFromElsewhere, showTavern } from './tavern.js';
export { onlineList, onlineMarks, onlineOrder, onlineRailGroups, whereText } from './online-list.js';
export { setMenuContext } from './menu-context.js';
export { friends } from './friends-store.js';
