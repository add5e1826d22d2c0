import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { adminCommand } from '../../../web/arena/index.js';
import { isFinaleId } from '../../../web/catalogue/index.js';

const sent = (text, confirm = null) => ({ ok: true, text, confirm });
const refused = (error) => ({ ok: false, error });

describe('adminCommand', () => {
  const events = { known: (id) => ['goblins', 'meteor'].includes(id) };
  const cases = [
    ['night with 5', 'night', { minutes: '5' }, sent('/arena_night 5')],
    ['night with blank minutes', 'night', { minutes: '  ' }, sent('/arena_night')],
    ['night of 0', 'night', { minutes: '0' }, refused('Minutes: from 1 to 10.')],
    ['night of 11', 'night', { minutes: '11' }, refused('Minutes: from 1 to 10.')],
    ['night of "2.5"', 'night', { minutes: '2.5' }, refused('Minutes: a whole number from 1 to 10.')],
    ['night of "-3"', 'night', { minutes: '-3' }, refused('Minutes: a whole number from 1 to 10.')],
    ['night off', 'night', { off: true, minutes: 'x' }, sent('/arena_night off')],
    ['Halloween of 6', 'halloween', { minutes: '6' }, refused('Minutes: from 1 to 5.')],
    ['fly with blank minutes', 'fly', { minutes: '' }, sent('/arena_fly')],
    ['valhalla with 05', 'valhalla', { minutes: '05' }, sent('/arena_valhalla 5')],
    ['a known event', 'event', { id: 'meteor', ...events }, sent('/arena_event meteor')],
    ['a random event', 'event', { id: '', ...events }, sent('/arena_event random')],
    ['an unknown event', 'event', { id: 'dragons', ...events }, refused('No such event: dragons.')],
    ['an unknown finale', 'finale', { id: 'x', known: isFinaleId }, refused('No such finale: x.')],
    ['a known finale', 'finale', { id: 'arcane-storm', known: isFinaleId }, sent('/arena_event finale arcane-storm')],
    ['a finale with no list of known ones', 'finale', { id: 'blood-moon' }, refused('No such finale: blood-moon.')],
    ['a random finale', 'finale', { id: 'random' }, sent('/arena_event finale random')],
    ['list and end events', 'eventList', {}, sent('/arena_event list')],
    ['end event', 'eventOff', {}, sent('/arena_event off')],
    ['match status', 'match', {}, sent('/match')],
    ['match end as a draw', 'match', { op: 'end', team: '' }, sent('/match end', 'End the match now for everyone in this arena?')],
    ['match end for Order', 'match', { op: 'end', team: ' Order ' }, sent('/match end order', 'End the match now for everyone in this arena?')],
    ['match end for a bad team', 'match', { op: 'end', team: 'blue' }, refused('No such team: blue.')],
    ['match restart', 'match', { op: 'restart' }, sent('/match restart', 'Restart the match now for everyone in this arena?')],
    ['bots on', 'bots', { op: 'on' }, sent('/bots on')],
    ['bots clear', 'bots', { op: 'clear' }, sent('/bots clear', 'Remove every bot from this arena?')],
    ['bots status', 'bots', { op: 'status' }, sent('/bots')],
    ['bots per team 0', 'bots', { op: 'count', count: '0' }, sent('/bots 0')],
    ['bots per team 9', 'bots', { op: 'count', count: '9' }, refused('Bots per team: 0 to 8.')],
    ['bot level blank', 'botlevel', { level: '', top: 60 }, sent('/botlevel auto')],
    ['bot level 60', 'botlevel', { level: '60', top: 60 }, sent('/botlevel 60')],
    ['bot level 61', 'botlevel', { level: '61', top: 60 }, refused('Bot level: 1 to 60, or auto.')],
    ['bot skill 3', 'botdiff', { skill: '3' }, sent('/botdiff 3')],
    ['bot skill 6', 'botdiff', { skill: '6' }, refused('Bot skill: 1 to 5, or random.')],
    ['bot skill blank', 'botdiff', {}, sent('/botdiff random')],
    ['who', 'who', {}, sent('/who')],
    ['look up', 'whois', { name: 'Mira' }, sent('/whois Mira')],
    ['look up a name with a space', 'whois', { name: 'Mi ra' }, refused('Look up: a player\'s name (no spaces).')],
    ['kick with a reason', 'kick', { name: 'Mira', reason: '  spamming   the  chat ' },
      sent('/kick Mira spamming the chat', 'Remove this player from their arena (back to the tavern)?')],
    ['kick with a slash', 'kick', { name: 'a/b' }, refused('Kick: a player\'s name (no spaces).')],
    ['kick with an at sign', 'kick', { name: '@all' }, refused('Kick: a player\'s name (no spaces).')],
    ['kick a 33-character name', 'kick', { name: 'x'.repeat(33) }, refused('Kick: a player\'s name (no spaces).')],
    ['mute for 1440m', 'mute', { name: 'Mira', duration: '1440m' }, sent('/mute Mira 1440m')],
    ['mute for 30s', 'mute', { name: 'Mira', duration: '30s' }, refused('Mute: how long, like 10m, 2h or 1d.')],
    ['mute for 10000m', 'mute', { name: 'Mira', duration: '10000m' }, refused('Mute: how long, like 10m, 2h or 1d.')],
    ['mute without a name', 'mute', { duration: '1h' }, refused('Mute: a player\'s name (no spaces).')],
    ['mute with a reason', 'mute', { name: 'Mira', duration: '2h', reason: 'rude' }, sent('/mute Mira 2h rude')],
    ['unmute', 'unmute', { name: 'Mira' }, sent('/unmute Mira')],
    ['unmute without a name', 'unmute', { name: '' }, refused('Unmute: a player\'s name (no spaces).')],
    ['delete a line', 'delchat', { name: 'Mira' }, sent('/delchat Mira')],
    ['delete a line without a name', 'delchat', {}, refused('Delete a line: a player\'s name (no spaces).')],
    ['clear the chat', 'clearchat', {}, sent('/clearchat', 'Clear the kept tavern chat for everyone entering the tavern?')],
    ['an announcement', 'announce', { text: ' Server   restarts soon ' }, sent('/announce Server restarts soon', 'Send this announcement to every signed-in player?')],
    ['an announcement of markup', 'announce', { text: '<b>hi</b>' }, sent('/announce <b>hi</b>', 'Send this announcement to every signed-in player?')],
    ['an empty announcement', 'announce', { text: '   ' }, refused('Broadcast: type the message.')],
    ['the announcements listed', 'announceList', {}, sent('/announce list')],
    ['announcement 3 deleted', 'announceDelete', { number: '3' }, sent('/announce delete 3')],
    ['announcement 0', 'announceDelete', { number: '0' }, refused('Delete an announcement: its number from the list (1 the newest).')],
    ['announcement 100', 'announceDelete', { number: '100' }, refused('Delete an announcement: its number from the list (1 the newest).')],
    ['help for admins', 'adminHelp', {}, sent('/arena_help')],
    ['help for moderators', 'modHelp', {}, sent('/mod help')],
    ['fields that are not an object', 'night', null, sent('/arena_night')],
  ];
  for (const [name, action, fields, expected] of cases) test(name, () => assert.deepEqual(adminCommand(action, fields), expected));

  test('an announcement of 300 characters is cut to 180', () => {
    const result = adminCommand('announce', { text: 'a'.repeat(300) });
    assert.equal(result.text, `/announce ${'a'.repeat(180)}`);
  });

  test('an unknown action is a fault of the caller', () => {
    assert.throws(() => adminCommand('nuke', {}), TypeError);
  });
});
