#pragma once
// The long row selections of the statements, written exactly as the generators use them
// (odd spacing included), so that the tests parse the very texts the statements run.

#include <QString>

using namespace Qt::StringLiterals;

namespace filtros {

// clang-format off
inline const QString Q5D = uR"x((FONGRUPO = '05') AND ( (VINGRUPO = '260' AND VINCODIGO='702') OR (VINGRUPO = '261' AND VINCODIGO='002') OR (VINGRUPO = '262' AND VINCODIGO='002') OR (VINGRUPO = '263' AND VINCODIGO='002') OR (VINGRUPO = '271' AND VINCODIGO='002') OR (VINGRUPO = '272' AND VINCODIGO='002') OR (VINGRUPO = '273' AND VINCODIGO='002') OR (VINGRUPO = '274' AND VINCODIGO='002')  ) AND (CATEC LIKE '4.4.%' OR CATEC LIKE '4.5.%') AND (NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND (NOT CATEC LIKE '_._.91%') )x"_s;
// clang-format on
// clang-format off
inline const QString Q5E = uR"x((FONGRUPO = '05') AND ( (VINGRUPO = '260' AND VINCODIGO='702') OR (VINGRUPO = '261' AND VINCODIGO='002') OR (VINGRUPO = '262' AND VINCODIGO='002') OR (VINGRUPO = '263' AND VINCODIGO='002') OR (VINGRUPO = '271' AND VINCODIGO='002') OR (VINGRUPO = '272' AND VINCODIGO='002') OR (VINGRUPO = '273' AND VINCODIGO='002') OR (VINGRUPO = '274' AND VINCODIGO='002')  )  AND (SUBFUNCAO = '122' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')AND (NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')) )x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_1 = uR"x((    (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*' OR CATEC = '3.1.91.13*' OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*')       AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))     ) OR     (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*') AND (NOT CATEC = '3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND (NOT CATEC = '3.1.90.16*'))        AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))     ) ))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_2 = uR"x((    (     (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = '272') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) AND (NOT CATEC LIKE '_._.__.91%')     ) OR     (     (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263' OR VINGRUPO = '273' OR VINGRUPO = '274') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))     ) ))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_3 = uR"x(    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*' OR CATEC = '3.1.91.13*' OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*')AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_4 = uR"x(    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = '272' )AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) AND (NOT CATEC LIKE '_._.__.91%') )x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_5 = uR"x(    (FONGRUPO = '02' OR FONGRUPO = '05') AND SUBFUNCAO IN ('361','365','366','367','368') AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*') AND (NOT CATEC = '3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND (NOT CATEC = '3.1.90.16*')) AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_6 = uR"x(    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263' OR VINGRUPO = '273' OR VINGRUPO = '274') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_7 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = '272' ) AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.01*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_8 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = '272' ) AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.03*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_9 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = '272' )  AND(SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.25') OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.09') OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.15') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.23') OR (CATEC = '3.1.90.91.28') OR (CATEC = '3.1.90.91.30') OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.45') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.53') OR (CATEC = '3.1.90.91.54')  OR (CATEC = '3.1.90.91.56') OR (CATEC = '3.1.90.91.57') OR (CATEC = '3.1.90.91.58') OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.92.03') OR (CATEC = '3.1.90.92.03') OR (CATEC = '3.1.90.92.31') OR (CATEC = '3.1.90.92.59')  OR (CATEC = '3.1.90.94.03') OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12') OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22')))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_10 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '260' OR VINGRUPO = '262' OR VINGRUPO = '273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.01*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_11 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.03*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q5C_12 = uR"x((FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.25') OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.09') OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.15') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.23') OR (CATEC = '3.1.90.91.28') OR (CATEC = '3.1.90.91.30') OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.45') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.53') OR (CATEC = '3.1.90.91.54')  OR (CATEC = '3.1.90.91.56') OR (CATEC = '3.1.90.91.57') OR (CATEC = '3.1.90.91.58') OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.92.03') OR (CATEC = '3.1.90.92.03') OR (CATEC = '3.1.90.92.31') OR (CATEC = '3.1.90.92.59')  OR (CATEC = '3.1.90.94.03') OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12') OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22')))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_1 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361'))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_2 = uR"x( (VINGRUPO = '251*' OR VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') )x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_3 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.96*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.91.13*' OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_4 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (SUBFUNCAO = '361')  AND (VINGRUPO = '251*')  AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_5 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.96*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND (NOT CATEC = '3.1.90.16*')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_6 = uR"x( (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') )x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_7 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND ((CATEC = '3.1.90.01*') OR (CATEC = '3.1.90.92.31*')))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_8 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND (CATEC = '3.1.90.03*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_9 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND ((CATEC = '3.1.90.05.21') OR (CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.23') OR (CATEC = '3.1.90.05.25')  OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.30')  OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.54') OR (CATEC = '3.1.90.91.57')  OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12')  OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22')))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_10 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.01*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_11 = uR"x( (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.03*'))x"_s;
// clang-format on
// clang-format off
inline const QString Q51B_12 = uR"x( (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND ((CATEC = '3.1.90.05.21') OR (CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.23') OR (CATEC = '3.1.90.05.25')  OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.30')  OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.54') OR (CATEC = '3.1.90.91.57')  OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12')  OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22')))x"_s;
// clang-format on
// clang-format off
inline const QString Q6C_1 = uR"x(    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '365') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '122')) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q6C_2 = uR"x(   (FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO  IN ('200','312') AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365')))   OR ((VINGRUPO  IN ('210','211','212','213','240', '241','312') AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365')   OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368'))))) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') AND (CATEC <> '3.1.90.05.02*') AND (CATEC <> '3.1.90.05.22') AND (CATEC <> '3.1.90.05.25') AND (CATEC <> '3.1.90.05.27') AND (CATEC <> '3.1.90.91.09') AND (CATEC <> '3.1.90.91.10') AND (CATEC <> '3.1.90.91.15') AND (CATEC <> '3.1.90.91.16') AND (CATEC <> '3.1.90.91.23') AND (CATEC <> '3.1.90.91.28') AND (CATEC <> '3.1.90.91.30') AND (CATEC <> '3.1.90.91.36') AND (CATEC <> '3.1.90.91.45') AND (CATEC <> '3.1.90.91.47') AND (CATEC <> '3.1.90.91.53') AND (CATEC <> '3.1.90.91.54') AND (CATEC <> '3.1.90.91.56') AND (CATEC <> '3.1.90.91.57') AND (CATEC <> '3.1.90.91.58') AND (CATEC <> '3.1.90.91.59') AND (CATEC <> '3.1.90.92.03') AND (CATEC <> '3.1.90.92.31') AND (CATEC <> '3.1.90.92.59') AND (CATEC <> '3.1.90.94.03') AND (CATEC <> '3.1.90.94.13') AND (CATEC <> '3.1.91.13.10')  AND (CATEC <> '3.3.90.47.12')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%') OR (CATEC LIKE '3.3.91.39.44%')))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q6C_2_ESCRITO = uR"x(   (FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     (VINGRUPO  IN ('200','312') AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365')))   OR ((VINGRUPO  IN ('210','211','212','213','240', '241','312') AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365')   OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') AND (CATEC <> '3.1.90.05.02*') AND (CATEC <> '3.1.90.05.22') AND (CATEC <> '3.1.90.05.25') AND (CATEC <> '3.1.90.05.27') AND (CATEC <> '3.1.90.91.09') AND (CATEC <> '3.1.90.91.10') AND (CATEC <> '3.1.90.91.15') AND (CATEC <> '3.1.90.91.16') AND (CATEC <> '3.1.90.91.23') AND (CATEC <> '3.1.90.91.28') AND (CATEC <> '3.1.90.91.30') AND (CATEC <> '3.1.90.91.36') AND (CATEC <> '3.1.90.91.45') AND (CATEC <> '3.1.90.91.47') AND (CATEC <> '3.1.90.91.53') AND (CATEC <> '3.1.90.91.54') AND (CATEC <> '3.1.90.91.56') AND (CATEC <> '3.1.90.91.57') AND (CATEC <> '3.1.90.91.58') AND (CATEC <> '3.1.90.91.59') AND (CATEC <> '3.1.90.92.03') AND (CATEC <> '3.1.90.92.31') AND (CATEC <> '3.1.90.92.59') AND (CATEC <> '3.1.90.94.03') AND (CATEC <> '3.1.90.94.13') AND (CATEC <> '3.1.91.13.10')  AND (CATEC <> '3.3.90.47.12')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%') OR (CATEC LIKE '3.3.91.39.44%')))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q6C_3 = uR"x(    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '368')) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))) )x"_s;
// clang-format on
// clang-format off
inline const QString Q6C_4 = uR"x(   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO  = '200') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367')))   OR (((VINGRUPO  = '220') OR (VINGRUPO  = '221')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '361')   OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR ((VINGRUPO  = '312') AND (SUBFUNCAO = '361')) ) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') AND (CATEC <> '3.1.90.05.02*') AND (CATEC <> '3.1.90.05.22') AND (CATEC <> '3.1.90.05.25') AND (CATEC <> '3.1.90.05.27') AND (CATEC <> '3.1.90.91.09') AND (CATEC <> '3.1.90.91.10') AND (CATEC <> '3.1.90.91.15') AND (CATEC <> '3.1.90.91.16') AND (CATEC <> '3.1.90.91.23') AND (CATEC <> '3.1.90.91.28') AND (CATEC <> '3.1.90.91.30') AND (CATEC <> '3.1.90.91.36') AND (CATEC <> '3.1.90.91.45') AND (CATEC <> '3.1.90.91.47') AND (CATEC <> '3.1.90.91.53') AND (CATEC <> '3.1.90.91.54') AND (CATEC <> '3.1.90.91.56') AND (CATEC <> '3.1.90.91.57') AND (CATEC <> '3.1.90.91.58') AND (CATEC <> '3.1.90.91.59') AND (CATEC <> '3.1.90.92.03') AND (CATEC <> '3.1.90.92.31') AND (CATEC <> '3.1.90.92.59') AND (CATEC <> '3.1.90.94.03') AND (CATEC <> '3.1.90.94.13') AND (CATEC <> '3.1.91.13.10')  AND (CATEC <> '3.3.90.47.12')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%') OR (CATEC LIKE '3.3.91.39.44%')))) )x"_s;
// clang-format on

} // namespace filtros
